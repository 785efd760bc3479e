#include "game/player/player_controll1_system.h"

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/joystick.h"
#include "game/player/steering.h"
#include "game/views/player_view.h"

namespace client {
namespace {

const engine::AnimName& RunParam() {
    static const engine::AnimName name = engine::AnimName::Intern("run");
    return name;
}
const engine::AnimName& AttackParam() {
    static const engine::AnimName name = engine::AnimName::Intern("attack");
    return name;
}
const engine::AnimName& SuperBlowParam() {
    static const engine::AnimName name = engine::AnimName::Intern("superBlow");
    return name;
}

}  // namespace

void PlayerControll1System::Run() {
    if (_playerFilter.IsEmpty()) return;
    // The level has one hero.
    const ecs::Entity hero = _playerFilter.GetEntity(0);
    Player& p = _playerFilter.Get1(0);
    EyeArea& eye = _playerFilter.Get2(0);
    Character& ch = _playerFilter.Get3(0);

    const engine::Joystick& joystick = *_sceneData->joystick;
    const glm::vec2 dir = joystick.Direction();
    const bool lock = joystick.Dragged();
    _gameService->isLockAttackForPlayerTeam = lock;

    const State cur = p.state;
    State next = cur;

    // Turned before this frame's decision, and only when the frame starts running.
    if (cur == State::Move && dir != glm::vec2(0.0f)) {
        const engine::VirtualCamera* camera = _sceneData->playerCamera;
        const glm::vec3 ground = SteeringDirection(dir, camera ? camera->transform() : nullptr);
        p.view->transform()->SetRotation(engine::LookRotation(ground));
    }

    // A press while the blow is not charged is dropped, and so is one after the hero's death: a
    // dead hero does not strike (the button stays on the HUD after a failed level).
    bool blowRequested = false;
    if (_stats->superBlowCmd) {
        _stats->superBlowCmd = false;
        if (_stats->existsSuperBlow && cur != State::Die) {
            blowRequested = true;
            next = State::SuperBlow;
        }
    }

    next = Decide(hero, p, eye, next, glm::dot(dir, dir), lock);
    if (cur != State::Die && hero.Has<DieFlag>()) next = State::Die;

    // The charge is spent only by a blow that starts: when a later rule of this frame wins (the
    // hero starts shooting, stops running, dies) the player keeps it for the next press.
    if (blowRequested && next == State::SuperBlow && cur != State::SuperBlow) {
        _stats->existsSuperBlow = false;
        _world->NewEntity().Get<PlayerSuperBlowClearPointsCmd>();
    }

    if (next != cur) {
        Leave(hero, p, cur);
        Enter(hero, p, eye, ch, next);
        p.state = next;
        p.stateTime = 0;
    }
    p.stateTime += engine::Time::deltaTime();
}

// Later rules override earlier ones.
PlayerControll1System::State PlayerControll1System::Decide(ecs::Entity hero, Player& p, EyeArea& eye,
                                                           State next, float dirLength2, bool lock) {
    const State cur = p.state;
    if (cur == State::Die) return next;
    if (cur == State::AttackFly) return hero.Has<CharacterAttackFly>() ? next : State::Idle;

    if (!_needAttackFlyFilter.IsEmpty()) next = State::AttackFly;
    const bool steering = dirLength2 > kMoveThreshold;
    if ((cur == State::Idle || cur == State::Attack) && steering) next = State::Move;

    switch (cur) {
        case State::None:
            next = State::Idle;
            break;
        case State::Idle:
            if (engine::Input::GetKeyDown(engine::Key::O)) next = State::AttackFly;  // development shortcut
            if (eye.isAliveCurrentTarget) {
                if (!lock) next = State::Attack;
            } else if (eye.hasTargets) {
                eye.needUpdateTarget = true;
            }
            break;
        case State::Attack:
            // The first frame the joystick is held goes to Idle, not straight to Move.
            if (lock) {
                next = State::Idle;
            } else if (!eye.isAliveCurrentTarget) {
                if (eye.hasTargets)
                    eye.needUpdateTarget = true;
                else
                    next = State::Idle;
            }
            break;
        case State::Move:
            if (!steering) next = State::Idle;
            break;
        case State::SuperBlow:
            if (p.stateTime > kSuperBlowDuration) next = State::Idle;
            break;
        default:
            break;
    }
    return next;
}

void PlayerControll1System::Leave(ecs::Entity hero, Player& p, State state) {
    if (state == State::Move) {
        p.view->animator->SetBool(RunParam(), false);
        _stats->stopFillBotCounter = true;
    } else if (state == State::Attack) {
        _world->NewEntity().Get<BotRemoteAttackStopCmd>().characterEntity = hero;
    }
}

void PlayerControll1System::Enter(ecs::Entity hero, Player& p, EyeArea& eye, Character& ch, State state) {
    engine::Animator* animator = p.view->animator;
    switch (state) {
        case State::Idle:
            animator->SetBool(RunParam(), false);
            animator->SetBool(AttackParam(), false);
            break;
        case State::Attack: {
            auto& cmd = _world->NewEntity().Get<BotRemoteAttackStartCmd>();
            cmd.characterEntity = hero;
            cmd.targetEntity = eye.currentTarget.entity;
            cmd.targetTranform = eye.currentTarget.transform;
            break;
        }
        case State::Move:
            animator->SetBool(RunParam(), true);
            break;
        case State::SuperBlow:
            ch.ignoreDamage = true;
            ch.ignoreDamageTime = p.view->superBlowDurationIgnoreDamage;
            _world->NewEntity().Get<BotsCloneRemoveCmd>();
            animator->SetTrigger(SuperBlowParam());
            break;
        case State::AttackFly:
            if (!_needAttackFlyFilter.IsEmpty())
                hero.Get<CharacterAttackFly>().targetEntity = _needAttackFlyFilter.Get1(0).target;
            if (_sceneData->isPlayerAttackFlyRemoveClones) _world->NewEntity().Get<BotsCloneRemoveCmd>();
            // Only the development shortcut gets here without a target; he is back in Idle next frame.
            if (_needAttackFlyFilter.IsEmpty()) engine::Log::Error("Player| invalid transition");
            break;
        default:
            break;
    }
}

}  // namespace client
