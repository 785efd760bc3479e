#pragma once
// A world and a schedule holding only the systems under test, run frame by frame with a fixed
// delta, with the scene data injected as a level injects it. The gameplay fixtures build on it
// and add the scene and the characters they need.
#include <memory>

#include "ecs/ecs.h"
#include "engine/core/time.h"
#include "game/data/scene_data.h"

namespace client::testing {

class SystemsUnderTest {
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
    ecs::Systems systems;
    SceneData* sceneData = nullptr;  // set by the fixture
};

}  // namespace client::testing
