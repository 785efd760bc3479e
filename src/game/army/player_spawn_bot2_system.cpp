#include "game/army/player_spawn_bot2_system.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/joystick.h"
#include "game/views/hud_views.h"
#include "game/views/player_view.h"

namespace client {
namespace {

enum SubState { kWaiting = 0, kGathering = 1 };

const engine::AnimName& ClapParam() {
    static const engine::AnimName name = engine::AnimName::Intern("clap");
    return name;
}

}  // namespace

void PlayerSpawnBot2System::Run() {
    if (_filter.IsEmpty()) return;
    const float dt = engine::Time::deltaTime();
    const bool dragged = _sceneData->joystick->Dragged();
    UI_BotCouterView* counter = _canvas->botClonePopup;
    for (int i : _filter) {
        const PlayerView& view = *_filter.Get1(i).view;
        PlayerSpawnBot2& s = _filter.Get2(i);
        // The clone made from an order counts here from the next frame: the spawner runs right after.
        const bool room = _botCloneLiveFilter.GetEntitiesCount() < view.botsCloneMaxCount;
        s.stateTime += dt;

        if (s.subState == kWaiting) {
            // The period is measured from the next frame; the bar is left alone until then.
            if (dragged && room) {
                s.playAnim = false;
                s.stateTime = 0;
                s.subState = kGathering;
            }
            continue;
        }

        // A period of 0 orders a clone every frame; its bar is full.
        counter->SetFilled(view.periodSpawnBot > 0 ? s.stateTime / view.periodSpawnBot : 1.0f);
        if (!s.playAnim && s.stateTime + kClapLead >= view.periodSpawnBot) {
            view.animator->SetTrigger(ClapParam());
            s.playAnim = true;
        }
        if (!dragged || !room) {
            counter->SetFilled(0);
            s.subState = kWaiting;
        } else if (s.stateTime >= view.periodSpawnBot) {
            _world->NewEntity().Get<BotClone_Spawn_Cmd>().position =
                view.GetBotCloneSpawnPosition(s.spawnCount);
            ++s.spawnCount;
            s.stateTime = 0;
            s.playAnim = false;
        }
    }
}

}  // namespace client
