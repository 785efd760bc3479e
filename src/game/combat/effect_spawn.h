#pragma once
// Effects the combat systems drop into the level (attack-fly impacts, splashes). Nothing tracks an
// instance once it is made, so each one is given an end: its template should remove itself when it
// has played, and whatever it does, the instance is destroyed kEffectLifetime seconds after it was
// made. A looping or badly set template therefore cannot pile up objects over a level. Instances are
// pooled (Scene::Spawn): "destroyed", they wait for the next effect of their template.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Scene;
class Template;
}  // namespace engine

namespace client {

inline constexpr float kEffectLifetime = 3.0f;  // seconds; longer than any burst in the content

engine::GameObject* SpawnEffect(engine::Scene& scene, const engine::Template& effect, glm::vec3 position,
                                glm::quat rotation);
// Turned as the template turns its root.
engine::GameObject* SpawnEffect(engine::Scene& scene, const engine::Template& effect, glm::vec3 position);

}  // namespace client
