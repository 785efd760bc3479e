#pragma once
// The view every character carries (hero, clone, enemy): its editor-set tuning, references to its
// parts, and the handle of its entity. Systems reach the engine through it; animation events on
// it feed the world between two passes.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ecs/entity.h"
#include "engine/core/layer_mask.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine

namespace client {

class BotEyeAreaView;
class CharacterRootMotion;
class HealthBarView;

class CharacterView : public engine::Behaviour {
  public:
    enum class DieType { None = 0, Fx = 1, Animation = 2, DownTween = 3, PhysFall = 4 };

    CharacterRootMotion* rootMotion = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    BotEyeAreaView* eyeAreaView = nullptr;
    engine::Animator* animator = nullptr;
    engine::NavMeshAgent* navAgent = nullptr;
    engine::Transform* pointThrowItem = nullptr;  // hit effects and projectiles start here
    engine::Transform* pointHead = nullptr;       // ranged attacks and the attack fly aim here
    engine::ParticleSystem* spawnParticles = nullptr;
    engine::ParticleSystem* dieParticles = nullptr;
    HealthBarView* healthBarView = nullptr;
    engine::Transform* attackFlyPoints = nullptr;  // its children: the attack fly's spawn points
    int health = 5;
    int defaultDamage = 5;
    float attackDistance = 1;  // melee reach, metres
    bool isAttackWithCollision = false;
    engine::LayerMask bulletLayeMask;
    bool isBulletAutoNavigate = false;
    DieType dieType = DieType::None;
    bool needPlayPlayerAttackFly = false;  // finished by the hero's attack fly
    float superBlowRadius = 1;
    int superBlowDamage = 1;
    engine::ParticleSystem* superBlowParticles = nullptr;
    const engine::Template* attackFlyBulletPrefab = nullptr;
    const engine::Template* bulletPrefab = nullptr;  // null: the scene's default bullet
    const engine::Material* dieMaterial = nullptr;
    int dieMaterialId = 0;
    ecs::Entity ecsEntity;  // written by the character's creator
    bool isMove = false;    // MoveTo was called since the last MoveStop

    // Starts the run animation and walks the agent to `point`; false when the agent is disabled
    // (the run flag stays set) or refuses the point.
    bool MoveTo(glm::vec3 point);
    void MoveStop();
    // Looks along target - p, kept horizontal, world up as up.
    static glm::quat LookRotation(glm::vec3 p, glm::vec3 target);
    // Arms the match-target state behaviour of the animator with a goal pose.
    void MatchTarget(glm::vec3 p, glm::quat r);
    // Throws the body back (a hook for scenes and animations; no system calls it).
    void Action();

    // Animation events: each puts its event on the character's entity.
    void OnAnimatorMeleeAttack();
    void OnAnimatorRemoteAttack();
    void OnAnimSuperBlow();
    // The hands meet in the clap that calls a clone: only a sound, nothing for the world.
    void OnAnimClap();
};

// Adds (or keeps) event E on `entity`; an entity that is gone gets nothing.
template <class E>
void RaiseAnimationEvent(ecs::Entity entity) {
    if (entity.IsAlive()) entity.Get<E>();
}

}  // namespace client
