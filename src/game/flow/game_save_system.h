#pragma once
// Writes the save file whenever a level scene is requested: the progress then records the level
// being loaded, so a player who quits mid-level finds the same level at the next start. A save that
// fails is noted (MissedSave) and the game plays on.
#include "ecs/ecs.h"
#include "game/data/components.h"
#include "game/data/game_saves.h"

namespace client {

class GameSaveSystem : public ecs::System {
  public:
    void Run() override;

  private:
    ecs::Filter<ecs::Inc<GameSaveCmd>> _filter{this};
    ecs::Inject<GameSaves> _saves{this};
};

}  // namespace client
