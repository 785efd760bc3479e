#pragma once
// A level scene that cannot be built (a broken file) leaves the running scene in place, and that
// scene is waiting for the level it asked for: the win screen already tapped, or the boot scene. So
// that one broken level does not strand the player, a startup component that runs the level flow
// installs this: each failed load moves the flow on to the next level, as "next" would (the counter
// advances and is saved), up to one try per level; past that every level is broken, it says so once
// and the scene stays.
#include <string>

#include "ecs/ecs.h"

namespace client {

class LevelLoadFallback {
  public:
    LevelLoadFallback() = default;
    // A copy (a behaviour copied from a template) starts uninstalled.
    LevelLoadFallback(const LevelLoadFallback&) {}
    LevelLoadFallback& operator=(const LevelLoadFallback&) = delete;
    ~LevelLoadFallback() { Remove(); }

    // Hooks the running scene manager's failed loads to `world`, whose level flow plays `levelCount`
    // level scenes.
    void Install(ecs::World& world, int levelCount);
    void Remove();

  private:
    void OnFailedLoad(const std::string& name);

    ecs::World* world_ = nullptr;
    int triesLeft_ = 0;
};

}  // namespace client
