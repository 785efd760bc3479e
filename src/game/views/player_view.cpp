#include "game/views/player_view.h"

#include <stdexcept>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/game_object.h"

namespace client {

glm::vec3 PlayerView::GetBotCloneSpawnPosition(int id) const {
    const int count = cloneSpawnPoints ? cloneSpawnPoints->childCount() : 0;
    // The scene start refuses a hero without spawn points; this is the last guard.
    if (count == 0) throw std::logic_error("PlayerView| cloneSpawnPoints has no children");
    const int index = (id % count + count) % count;
    return cloneSpawnPoints->GetChild(index)->position();
}

void PlayerView::OnAnimatorMove(engine::Animator& source) {
    const glm::vec3 delta = source.deltaPosition();
    if (navAhent && navAhent->isActiveAndEnabled())
        navAhent->Move(delta);
    else
        transform()->Translate(delta);
}

}  // namespace client
