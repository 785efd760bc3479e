#pragma once
// A world and a schedule holding only the systems under test, run frame by frame with a fixed
// delta, with the scene data injected as a level injects it, on the scene of an engine host (the
// world goes first, and its pointers into the scene are checked as a level's are). The gameplay
// fixtures build on it and add the objects and the characters they need.
#include <memory>
#include <string>
#include <vector>

#include "ecs/ecs.h"
#include "engine/core/time.h"
#include "game/data/scene_data.h"
#include "game/startup/world_pointer_check.h"
#include "support/hosted_scene.h"
#include "support/level_schedule_part.h"

namespace client::testing {

class SystemsUnderTest : public HostedScene {
  public:
    SystemsUnderTest() : systems(world) {}
    ~SystemsUnderTest() { systems.Destroy(); }
    SystemsUnderTest(const SystemsUnderTest&) = delete;
    SystemsUnderTest& operator=(const SystemsUnderTest&) = delete;

    template <class S>
    S& Add() {
        auto owned = std::make_unique<S>();
        S& system = *owned;
        systems.Add(std::move(owned));
        return system;
    }
    // Entries of the level schedule, in the level's order (see AddLevelScheduleEntries).
    void AddFromLevel(std::vector<std::string> names) { AddLevelScheduleEntries(systems, std::move(names)); }
    template <class T>
    void OneFrame() {
        systems.OneFrame<T>();
    }
    void Start() {
        systems.Inject(sceneData);
        systems.Init();
    }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        systems.Run();
    }
    template <class T>
    int Count() {
        return world.GetFilter<ecs::Inc<T>>().GetEntitiesCount();
    }

    ecs::World world;
    WorldPointerCheck pointerCheck{world};
    ecs::Systems systems;
    SceneData* sceneData = nullptr;  // set by the fixture
};

}  // namespace client::testing
