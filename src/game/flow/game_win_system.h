#pragma once
// Ends a level when no enemy is left alive: hides the joystick, sends the clones away, closes the
// level (GameState goes) with the win sting and, after Config::delayShowWinScreen seconds of game
// time, shows the win screen with its "win.next" button. Runs before GameFailSystem, so a frame in
// which the last enemy and the hero fall together is a win.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/config.h"
#include "game/data/scene_data.h"

namespace client {

class GameWinSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<GameState>> _gameStateFilter{this};
    ecs::Filter<ecs::Inc<Enemy>, ecs::Exc<DieFlag>> _enemiesFilter{this};
    ecs::Filter<ecs::Inc<WinScreenShowCmd>, ecs::Exc<TimerCmd>> _showWinScreenFilter{this};
    ecs::WorldRef _world{this};
    ecs::Inject<SceneData> _sceneData{this};
    ecs::Inject<Config> _config{this};
};

}  // namespace client
