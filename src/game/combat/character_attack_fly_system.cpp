#include "game/combat/character_attack_fly_system.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/fx/tweens.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/scene.h"
#include "game/views/character_root_motion.h"
#include "game/views/character_view.h"

namespace client {

void CharacterAttackFlySystem::Run() {
    const float dt = engine::Time::deltaTime();
    using State = CharacterAttackFly::State;
    for (int i : _filter) {
        const Character& attacker = _filter.Get1(i);
        CharacterAttackFly& fly = _filter.Get2(i);
        fly.time += dt;
        switch (fly.state) {
            case State::Init:
                if (!Begin(attacker, fly)) {
                    EcsExtension::Del2(_filter, i);
                    break;
                }
                fly.state = State::WaitFly;
                fly.time = 0;
                break;
            case State::WaitFly:
                // The frame that ends the wait does not count towards the first throw.
                if (fly.time >= kWaitFly) {
                    fly.state = State::BulletSpawn;
                    fly.time = 0;
                }
                break;
            case State::BulletSpawn:
                if (fly.time < deltaSpawnBullet) break;
                Throw(attacker, fly);
                ++fly.bulletIndex;
                fly.time -= deltaSpawnBullet;  // carried over, yet never two throws in one frame
                if (fly.bulletIndex >= kBulletCount) {
                    if (attacker.view->animator) attacker.view->animator->SetTrigger("next");
                    fly.state = State::Destroy;
                }
                break;
            case State::Destroy:
                if (fly.targetEntity.IsAlive()) fly.targetEntity.Get<DieCmd>();
                EcsExtension::Del2(_filter, i);
                break;
        }
    }
}

bool CharacterAttackFlySystem::Begin(const Character& attacker, CharacterAttackFly& fly) {
    // The character lifecycle keeps every character's entity for the whole level, so this only
    // catches a fly started on something that is not a character.
    if (!fly.targetEntity.IsAlive() || !fly.targetEntity.Has<Character>()) return false;
    CharacterView& view = *attacker.view;
    if (view.rootMotion) view.rootMotion->isActive = true;
    if (view.navAgent) view.navAgent->SetEnabled(false);

    Character& target = fly.targetEntity.Get<Character>();
    target.lockControll = true;
    // A target without a head point is aimed at where it stands.
    fly.target = target.view->pointHead ? target.view->pointHead : target.transform;
    target.transform->SetRotation(
        CharacterView::LookRotation(target.transform->position(), view.transform()->position()));
    const glm::quat facing =
        CharacterView::LookRotation(attacker.transform->position(), fly.target->position());
    engine::Tweens::Global().Rotate(*view.transform(), engine::QuatToEuler(facing), kTurnTime);
    if (view.animator) view.animator->SetTrigger("attackFly");
    return true;
}

void CharacterAttackFlySystem::Throw(const Character& attacker, const CharacterAttackFly& fly) {
    const CharacterView& view = *attacker.view;
    // The scene checks give the hero five launch points; any other thrower starts at its own place.
    const engine::Transform* point =
        view.attackFlyPoints ? view.attackFlyPoints->GetChild(fly.bulletIndex) : nullptr;
    const glm::vec3 start = point ? point->position() : view.transform()->position();
    const glm::vec3 head = fly.target->position();
    const glm::vec3 d = head - start;
    // A launch point inside the head has no direction of its own: fly along the thrower's facing.
    const glm::vec3 along = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : view.transform()->forward();

    if (view.attackFlyBulletPrefab) {
        engine::Scene& scene = *view.scene();
        engine::GameObject* bullet =
            scene.Instantiate(*view.attackFlyBulletPrefab, start, engine::LookRotation(along));
        engine::Tweens::Global().Move(*bullet->transform(), head + along, kBulletFlight,
                                      engine::Ease::Linear);
        scene.Destroy(bullet, kBulletFlight);
    }
    // Shown now, one unit in front of the head on the projectile's side, where it will pass.
    _world->NewEntity().Get<CharacterAttackFlyFxSpawn>().position = head - along;
}

}  // namespace client
