#include "game/combat/character_phys_fall_system.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/combat/effect_spawn.h"
#include "game/views/character_root_motion.h"
#include "game/views/character_view.h"

namespace client {

void CharacterPhysFallSystem::Run() {
    const float dt = engine::Time::deltaTime();
    using State = CharacterPhysFall::State;
    for (int i : _filter) {
        CharacterPhysFall& fall = _filter.Get1(i);
        fall.time += dt;
        // A fall handed a view that is gone has nothing to move; the character's hiding is the
        // business of whoever lost it.
        if (!fall.characterView) {
            _filter.GetEntity(i).Destroy();
            continue;
        }
        switch (fall.state) {
            case State::Init:
                Begin(fall);
                fall.state = State::WaitLanded;  // time runs on; the body moves from the next frame
                break;
            case State::WaitLanded:
                WaitLanded(fall);
                break;
            case State::Destroy:
                if (fall.time > kRemoveDelay) {
                    _world->NewEntity().Get<CharacterDestroyCmd>().characterEntity = fall.characterEntity;
                    fall.characterView->scene()->Destroy(fall.rigidbody->gameObject());
                    _filter.GetEntity(i).Destroy();
                    continue;
                }
                fall.transform->SetPosition(fall.rigidbody->position());
                break;
        }
    }
}

void CharacterPhysFallSystem::Begin(CharacterPhysFall& fall) {
    CharacterView& view = *fall.characterView;
    if (view.navAgent) view.navAgent->SetEnabled(false);
    if (view.rootMotion) view.rootMotion->isActive = false;
    fall.transform = view.transform();
    if (view.animator) view.animator->SetTrigger("fallState");

    // The body's settings go in before its collider, so that the physics takes them with it.
    engine::GameObject* proxy = view.scene()->CreateObject("cfall", kProxyLayer);
    proxy->transform()->SetPosition(fall.transform->position());
    engine::Rigidbody body;
    body.mass = kProxyMass;
    body.constraints = engine::FreezeRotation;
    fall.rigidbody = proxy->AddComponent<engine::Rigidbody>(body);
    engine::SphereCollider sphere;
    sphere.radius = kProxyRadius;
    sphere.center = {0, kProxyRadius, 0};  // its bottom touches the body's feet
    proxy->AddComponent<engine::SphereCollider>(sphere);

    if (engine::Transform* prop =
            GetMeleeProps(fall.transform->position(), _sceneData->propsLayer, colliders)) {
        glm::vec3 away = fall.transform->position() - prop->position();
        away.y = 0;
        // A prop straight below or above gives no direction: the body keeps its facing.
        if (glm::dot(away, away) > 1e-12f) fall.transform->SetForward(away);
    }
    // An impulse on the 5 kg sphere: a strength of 8 throws the body up at about 2.7 m/s and back
    // at 1.6 m/s. The code's default of 400 is far beyond that, so level scenes set their own.
    const glm::vec3 push = fall.transform->TransformDirection(kPush) * _sceneData->characterForceBackFall;
    fall.rigidbody->AddForce(push, engine::ForceMode::Impulse);
}

void CharacterPhysFallSystem::WaitLanded(CharacterPhysFall& fall) const {
    using State = CharacterPhysFall::State;
    const glm::vec3 p = fall.rigidbody->position();
    const glm::vec3 v = fall.rigidbody->velocity();
    if (p.y < kWaterLevel && !fall.waterCollision) {
        fall.waterCollision = true;
        if (const engine::Template* splash = _sceneData->waterCollisionFxPrefab)
            SpawnEffect(*fall.characterView->scene(), *splash, {p.x, kSplashHeight, p.z});
        fall.state = State::Destroy;
        fall.time = 0;
    }
    if (glm::dot(v, v) < kRestSpeed2) {
        if (fall.characterView->animator) fall.characterView->animator->SetTrigger("landed");
        fall.state = State::Destroy;
        fall.time = 0;
    }
    fall.transform->SetPosition(p);
}

engine::Transform* CharacterPhysFallSystem::GetMeleeProps(glm::vec3 position, engine::LayerMask mask,
                                                          Colliders& colliders) {
    const int n = engine::Physics::OverlapSphere(position, kPropsRadius, colliders, mask);
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k < n; ++k) {
        engine::Transform* t = colliders[static_cast<std::size_t>(k)]->transform();
        const float distance = glm::distance(t->position(), position);
        if (distance < best) {
            best = distance;
            nearest = t;
        }
    }
    return nearest;
}

}  // namespace client
