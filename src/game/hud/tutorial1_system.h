#pragma once
// The first tutorial: a popup on the HUD whose three pages walk a new player through gathering
// clones. Page 0 asks him to hold the joystick; the first clone the gathering makes turns to page 1
// (let go); the next stop of the hero turns to page 2, which stays until the scene ends. At most
// one page turn per frame; a stop before the first clone is ignored. Scenes switch it on with
// SceneData::isActiveTutorial1.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"

namespace client {

class Tutorial1System : public ecs::System {
  public:
    void Init() override;
    void Run() override;

  private:
    bool FirstCloneGathered() const;
    void ShowPage(Tutorial1::State page);

    ecs::Filter<ecs::Inc<Player_BotsAccumulate>> _botsAccumulateFilter{this};
    // A clone the gathering cycle made in this pass (the event is removed early in the next).
    ecs::Filter<ecs::Inc<Bot_PCloneNewEvent>> _botCloneNewFilter{this};
    ecs::Filter<ecs::Inc<BotsCloneAccumulateStopEvent>> _botsAccumulateStopFilter{this};
    ecs::Filter<ecs::Inc<Tutorial1>> _tutorFilter{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::WorldRef _world{this};
    ecs::Inject<CanvasView> _canvas{this};
};

}  // namespace client
