#include "game/views/bot_eye_area_view.h"

#include "game/data/components.h"

namespace client {

// An eye whose character has no entity (yet, or any more) sees nothing.
void BotEyeAreaView::OnTriggerEnter(engine::Collider& other) {
    if (ecsEntity.IsAlive()) ecsEntity.Get<BotEyeFoundTargetEvent>().colliders.push_back(&other);
}

void BotEyeAreaView::OnTriggerExit(engine::Collider& other) {
    if (ecsEntity.IsAlive()) ecsEntity.Get<BotEyeLostTargetEvent>().colliders.push_back(&other);
}

}  // namespace client
