#pragma once
// What the first scene's startup and the level scene's startup share: a world host that runs
// once per frame under the startup's name, the fallback that keeps a level scene which fails to
// load from ending the game, and the way a startup refuses to start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/startup/level_load_fallback.h"
#include "game/startup/world_host.h"

namespace client {

class GameSaves;

class WorldStartup : public engine::Behaviour {
  public:
    ecs::World* world() const { return host_.world(); }

  protected:
    explicit WorldStartup(const char* name) : name_(name) {}
    WorldStartup(const WorldStartup& other) : Behaviour(other), name_(other.name_) {}

    // The saved progress, when nothing keeps the scene from starting; else logs every problem (or
    // the missing save, with `whoRegisters` it) under the startup's name and gives null.
    GameSaves* SavesToStart(const std::vector<std::string>& problems, std::string_view whoRegisters) const;
    // Initialises the schedule the host was given and installs the fallback; false when an init
    // step failed (logged).
    bool InitWorld(int maxLevel);

    void Update() override;
    void OnDestroy() override;

    WorldHost host_;

  private:
    const char* name_;
    LevelLoadFallback fallback_;
};

}  // namespace client
