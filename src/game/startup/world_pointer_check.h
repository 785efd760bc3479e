#pragma once
// Holds the rule for the pointers that a world's components keep into scene objects (transforms,
// animators, agents, colliders, views): a component lets go before its object is destroyed. An
// entity goes before its object, and a level's world goes (at its startup component's teardown)
// before the objects of its scene. While a check lives, with the debug checks on, an object
// destroyed while a live component of the world still points at it, its transform or one of its
// behaviours stops the program, naming the object, the component and the entity.
//
//   WorldPointerCheck check(world);   // for the life of the world's components
#include <string>

#include "ecs/ecs.h"
#include "engine/scene/object_pointers.h"

namespace client {

class WorldPointerCheck final : public engine::ObjectPointerKeeper {
  public:
    explicit WorldPointerCheck(ecs::World& world);
    ~WorldPointerCheck() override;
    WorldPointerCheck(const WorldPointerCheck&) = delete;
    WorldPointerCheck& operator=(const WorldPointerCheck&) = delete;

    // Looks through every live component of the catalogue, lists included.
    std::string FindPointerInto(const engine::DyingObjects& dying) const override;

  private:
    ecs::World& world_;
};

}  // namespace client
