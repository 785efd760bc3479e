#include "game/ai/bot_melee_attack_system.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "game/data/ecs_extension.h"
#include "game/views/character_view.h"

namespace client {
namespace {

const engine::AnimName& AttackParam() {
    static const engine::AnimName name = engine::AnimName::Intern("attack");
    return name;
}

void SetAttack(const Character& ch, bool on) {
    if (ch.animator) ch.animator->SetBool(AttackParam(), on);
}

}  // namespace

void BotMeleeAttackSystem::Run() {
    for (int i : _delFilter) {
        Stop(_delFilter.Get1(i));
        EcsExtension::Del1(_delFilter, i);
    }

    updateTimer -= engine::Time::deltaTime();
    if (updateTimer > 0) return;
    // The remainder carries over, at most one evaluation a frame: after a long frame the following
    // frames evaluate until the deficit is made up.
    updateTimer += kPeriod;
    for (int i : _meleeFilter) Evaluate(_meleeFilter.Get1(i), _meleeFilter.Get3(i), _meleeFilter.Get2(i));
}

// Ends the swing and the facing. The agent is left alone: whoever stops an attack gives the next
// movement order itself.
void BotMeleeAttackSystem::Stop(const BotMeleeAttackStopCmd& cmd) {
    const ecs::Entity c = cmd.characterEntity;
    // Character entities live for the whole level; an order for one that is gone has nothing to stop.
    if (!c.IsAlive() || !c.Has<Character>()) return;
    if (c.Has<BotMeleeAttack>()) c.Get<BotMeleeAttack>().lookAtEntity.Destroy();
    SetAttack(c.Get<Character>(), false);
    c.Del<BotMeleeAttack>();
}

void BotMeleeAttackSystem::Evaluate(Character& ch, EyeArea& eye, BotMeleeAttack& attack) {
    const glm::vec3 target = eye.currentTarget.transform->position();
    const float d = glm::distance(target, ch.transform->position());
    const float reach = ch.view->attackDistance;

    if (!eye.isAliveCurrentTarget) attack.newState = State::Wait;
    if (attack.state != attack.newState) ChangeState(ch, eye, attack);

    // In reach from Wait at exactly the reach, from Move only below it; out of reach only past the
    // hysteresis.
    switch (attack.state) {
        case State::Wait:
            if (eye.isAliveCurrentTarget) attack.newState = d <= reach ? State::Attack : State::Move;
            break;
        case State::Move:
            if (d < reach)
                attack.newState = State::Attack;
            else
                ch.view->MoveTo(target);
            break;
        case State::Attack:
            if (d > reach + kReachHysteresis)
                attack.newState = State::Move;
            else if (attack.lookAtEntity.IsAlive())
                attack.lookAtEntity.Get<SmoothLookAt>().target = eye.currentTarget.transform;
            break;
    }
}

void BotMeleeAttackSystem::ChangeState(Character& ch, const EyeArea& eye, BotMeleeAttack& attack) {
    if (attack.state == State::Attack) {
        SetAttack(ch, false);
        attack.lookAtEntity.Destroy();
    } else if (attack.state == State::Move) {
        ch.view->MoveStop();
    }
    if (attack.newState == State::Attack) {
        SetAttack(ch, true);
        attack.lookAtEntity = _world->NewEntity();
        auto& look = attack.lookAtEntity.Get<SmoothLookAt>();
        look.transform = ch.transform;
        look.target = eye.currentTarget.transform;
        look.speed = kFacingSpeed;
    }
    attack.state = attack.newState;
}

}  // namespace client
