#include "game/combat/effect_spawn.h"

#include "engine/scene/scene.h"

namespace client {

namespace {

engine::GameObject* Bounded(engine::Scene& scene, engine::GameObject* instance) {
    // An instance that removed itself earlier cancels this: the scene forgets destroyed objects.
    scene.Destroy(instance, kEffectLifetime);
    return instance;
}

}  // namespace

engine::GameObject* SpawnEffect(engine::Scene& scene, const engine::Template& effect, glm::vec3 position,
                                glm::quat rotation) {
    return Bounded(scene, scene.Spawn(effect, position, rotation));
}

engine::GameObject* SpawnEffect(engine::Scene& scene, const engine::Template& effect, glm::vec3 position) {
    engine::GameObject* instance = scene.Spawn(effect);
    instance->transform()->SetPosition(position);
    return Bounded(scene, instance);
}

}  // namespace client
