/*
 * Turns failed scene loads into LevelNextCmd entities in the installed world until the tries run
 * out. The handler holds this object and that world by pointer, so Remove must come before either
 * goes.
 */
#include "game/startup/level_load_fallback.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/data/components.h"

namespace client {

void LevelLoadFallback::Install(ecs::World& world, int levelCount) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) return;
    world_ = &world;
    // One try for each level and the tutorial.
    triesLeft_ = levelCount + 1;
    scenes->SetFailedLoadHandler([this](const std::string& name) { OnFailedLoad(name); });
}

void LevelLoadFallback::Remove() {
    // Without an install of its own it leaves the manager's handler alone.
    if (!world_) return;
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->SetFailedLoadHandler(nullptr);
    world_ = nullptr;
}

void LevelLoadFallback::OnFailedLoad(const std::string& name) {
    if (triesLeft_ <= 0) return;
    // With three levels the count starts at 4: three failures move on, the fourth logs the error
    // and later ones return above.
    if (--triesLeft_ == 0) {
        engine::Log::Error("LevelLoad| no level scene could be loaded; the game stays where it is");
        return;
    }
    engine::Log::Warning("LevelLoad| level scene \"" + name + "\" cannot be played; moving on to the next level");
    world_->NewEntity().Get<LevelNextCmd>();
}

}  // namespace client
