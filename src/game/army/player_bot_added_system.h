#pragma once
// Tells the rest of the game that the hero stopped running: the control's flag becomes a stop
// command, and the command, one frame later, the one-frame BotsCloneAccumulateStopEvent (the
// tutorial waits for it) and the switch of the hero's fill effects.
//
// It also runs the fill-and-release way of gathering: a flag starts a record that fills over
// speedFillBotBar seconds per clone, up to maxBotsForOneFill clones, and the stop releases what
// was gathered as one batch for Bot_PlayerCloneSpawnSystem. Nothing in the game raises that flag.
#include <string>

#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/scene_data.h"
#include "game/data/services.h"

namespace client {

class PlayerBotAddedSystem : public ecs::System {
  public:
    void Init() override {}
    void Run() override;

  private:
    void FillAccumulation();
    void ReleaseAccumulations();
    void StartAccumulation();
    void SetLabel(std::string text);

    ecs::Filter<ecs::Inc<Player_BotsAccumulate>> _filter{this};
    ecs::Filter<ecs::Inc<Player_AccumulateBotsStopCmd>> _stopFilter{this};
    ecs::Filter<ecs::Inc<Bot_PlayerClone>, ecs::Exc<DieFlag>> _botPlayerCloneFilter{this};
    ecs::Filter<ecs::Inc<GameState>> _gameStateFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<CanvasView> _canvas{this};
    ecs::Inject<WorldStats> _worldStats{this};
};

}  // namespace client
