#pragma once
// The hero's view, beside his CharacterView: the gathering tuning, his spawn ring and his clone
// template. He walks only by his running animation: the root motion goes to his navigation agent
// (so he stays on the mesh), or straight to his transform when the agent is disabled.
#include <glm/vec3.hpp>

#include "ecs/entity.h"
#include "engine/anim/animator.h"
#include "engine/scene/behaviour.h"

namespace engine {
class CharacterController;
class GameObject;
class NavMeshAgent;
class Template;
class Transform;
}  // namespace engine

namespace client {

class BotEyeAreaView;

class PlayerView : public engine::Behaviour, public engine::RootMotionReceiver {
  public:
    engine::Animator* animator = nullptr;
    engine::CharacterController* characterCollider = nullptr;  // unused
    BotEyeAreaView* eyeArea = nullptr;
    engine::NavMeshAgent* navAhent = nullptr;
    engine::Transform* placeThrowItem = nullptr;
    engine::GameObject* fillStartPartilces = nullptr;
    engine::GameObject* fillMaxPartilces = nullptr;
    engine::GameObject* fillStopPartilces = nullptr;
    engine::Transform* cloneSpawnPoints = nullptr;  // its children: where clones appear
    int botsCloneMaxCount = 50;
    int pointsForSuperBlow = 10;
    int maxBotsForOneFill = 5;
    float speedFillBotBar = 1;
    float superBlowDurationIgnoreDamage = 3;
    float periodSpawnBot = 1;
    const engine::Template* playerClonePrefab = nullptr;  // a PlayerCloneView template
    ecs::Entity ecsEntity;

    // World position of spawn point `id` modulo the ring's size: successive ids walk the ring.
    glm::vec3 GetBotCloneSpawnPosition(int id) const;

    void OnAnimatorMove(engine::Animator& animator) override;
};

}  // namespace client
