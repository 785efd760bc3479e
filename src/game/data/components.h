#pragma once
// Every component of the game. Systems talk to each other only through these records.
//
// Rules the framework gives them: a new component starts zeroed (numbers 0, bools false,
// pointers null, entity handles null) and then gets `AutoReset()` when the type has one.
// Lists are std::vector; their AutoReset clears the vector and keeps its storage, so a reused
// record does not allocate again.
//
// Commands end in Cmd (one system makes them, another consumes and deletes them), events in
// Event, markers in Flag (plus the marker PlayerControllB). Most commands and events sit on an
// entity of their own, which vanishes with its last component.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ecs/entity.h"
#include "engine/core/layer_mask.h"
#include "game/data/ecs_extension.h"

namespace engine {
class Transform;
class Animator;
class NavMeshAgent;
class Collider;
class Rigidbody;
class Template;
}  // namespace engine

namespace client {

class CharacterView;
class PlayerView;
class PlayerCloneView;
class BotView;
class UI_BotCouterView;

// ---------------------------------------------------------------------------------------------
// Character state

// On every fighting character: the hero, each clone, each enemy.
struct Character {
    engine::NavMeshAgent* navAgent;
    engine::Animator* animator;
    engine::Transform* transform;
    CharacterView* view;
    engine::Transform* pointThrowItem;  // the hero's throw point; nothing reads it
    bool lockControll;                  // set during the attack fly; enemy AI skips such characters
    bool ignoreDamage;
    float ignoreDamageTime;  // seconds of invulnerability left
    int maxHealth;
    int health;
    float eyePeriod;                   // unused
    ecs::Entity triggerExplodeEntity;  // carries the TriggerExplode made at death

    void AutoReset() {
        lockControll = false;
        ignoreDamage = false;
        health = 0;
        triggerExplodeEntity = {};
    }
};

// Dead character. Never removed: a dead character keeps its entity and other components.
struct DieFlag {};

// ---------------------------------------------------------------------------------------------
// Vision and AI

struct EyeArea {
    struct VisibleTarget {
        engine::Collider* collider;    // the collider that entered the eye volume
        engine::Transform* transform;  // that collider's transform
        ecs::Entity entity;            // the character owning the collider
    };

    std::vector<VisibleTarget> visibleTargets;
    engine::Transform* transform;  // the owner's; distances are measured from it
    bool hasTargets;
    bool isDieTarget;  // unused
    bool needUpdateTarget;
    bool isAliveCurrentTarget;
    VisibleTarget currentTarget;
    bool canHandleNewTarget1;  // unused

    void AutoReset() { EcsExtension::Init(visibleTargets, 4); }
};

struct Enemy {
    enum class State { None = 0, Idle = 1, Attack = 2, Die = 3, RemoteAttack = 4 };

    BotView* view;
    float eyePeriod;  // unused
    State newState;   // decided at the last evaluation, carried out at the next
    State state;

    void AutoReset() { state = State::None; }
};

struct Bot_PlayerClone {
    enum class AiState { None = 0, Attack = 1, FollowPlayer = 2, Die = 3 };

    AiState aiState;
    PlayerCloneView* view;
};

// A bot following something.
struct BotDestinationState {
    float lastDistance;  // unused
    engine::Transform* target;
    bool isMove;
    float stopDistance;         // metres
    float stopDistanceIfNoWay;  // metres, when no full path exists
    int ticksRadius2;           // evaluations spent between the two distances; a new state starts at 0

    void AutoReset() {
        isMove = false;
        lastDistance = 0;
    }
};

// Turns `transform` towards `target`; on an entity of its own, destroyed to end the facing.
struct SmoothLookAt {
    engine::Transform* transform;
    engine::Transform* target;
    float speed;  // degrees per second

    void AutoReset() {}  // every adder writes all three fields
};

// ---------------------------------------------------------------------------------------------
// Attacks

struct BotMeleeAttack {
    enum class State { Wait = 0, Move = 1, Attack = 2 };

    State state;
    State newState;
    bool isInit;               // unused
    bool isStop;               // unused
    bool isAttack;             // unused
    ecs::Entity lookAtEntity;  // carries this attacker's SmoothLookAt while in Attack
    int damage;

    void AutoReset() {
        state = newState = State::Wait;
        isInit = isStop = isAttack = false;
        damage = 0;
    }
};

struct BotRemoteAttack {
    ecs::Entity entity;        // the target shot at
    ecs::Entity lookAtEntity;  // the shooter's SmoothLookAt; made when null
    bool isAttack;             // unused
    bool isInit;               // unused
};

struct CharacterAttackFly {
    enum class State { Init = 0, WaitFly = 1, BulletSpawn = 2, Destroy = 3 };

    State state;
    ecs::Entity targetEntity;
    engine::Transform* target;  // the target's head point
    float time;                 // seconds in the current phase
    int bulletIndex;            // next projectile spawn point

    void AutoReset() {
        state = State::Init;
        time = 0;
        bulletIndex = 0;
    }
};

// ---------------------------------------------------------------------------------------------
// Bullets

struct Bullet {
    engine::LayerMask layerMask;
    glm::vec3 lastPointCollision;
    float lifetime;  // seconds, as counted by the hit test
    bool isAutoNavigate;
    engine::Transform* destinationPoint;
    ecs::Entity destinationEntity;  // damaged on arrival of a homing bullet
    engine::Transform* view;
    float speed;  // metres per second
    int damage;

    void AutoReset() {
        lifetime = 0;
        destinationEntity = {};
    }
};

// ---------------------------------------------------------------------------------------------
// The hero

struct Player {
    enum class State { None = 0, Idle = 1, Attack = 2, Move = 3, Die = 4, SuperBlow = 5, AttackFly = 6 };

    State state;
    PlayerView* view;
    float stateTime;  // seconds in the current state
};

// The hero's control filter requires it.
struct PlayerControllB {};

// The hero's clone-gathering cycle.
struct PlayerSpawnBot2 {
    int subState;     // 0 waiting, 1 gathering
    float stateTime;  // seconds since the current period began
    int spawnCount;   // clones ordered so far; also the spawn-point index
    bool playAnim;    // "clap" fired in this period

    void AutoReset() {
        subState = 0;
        stateTime = 0;
        spawnCount = 0;
        playAnim = false;
    }
};

// The fill-and-release way of gathering clones.
struct Player_BotsAccumulate {
    float speed;  // seconds per clone
    float fillValue;
    int maxCount;
    int currentCount;
};

// ---------------------------------------------------------------------------------------------
// Level and game flow

// Present while a level is played; one entity.
struct GameState {
    int startCountEnemies;
};

struct Tutorial1 {
    enum class State { None = 0, WaitBotAccumulate = 1, WaitBotAccumulateStop = 2, EndState = 3 };

    State state;
};

// Binds the HUD clone counter to the world.
struct BotBarWidget {
    UI_BotCouterView* view;
    int cachedCount;  // the count last shown

    // A new widget holds -1, which no count equals, so the first run always writes the label.
    void AutoReset() { cachedCount -= 1; }
};

// A countdown; TimerCmdSystem removes it when it runs out.
struct TimerCmd {
    float time;  // seconds left
};

struct GameFailTimerFlag {};

// Props near `transform` are blown up while this lives.
struct TriggerExplode {
    engine::Transform* transform;
};

struct CharacterPhysFall {
    enum class State { Init = 0, WaitLanded = 1, Destroy = 2 };

    State state;
    ecs::Entity characterEntity;
    CharacterView* characterView;
    engine::Transform* transform;  // moved along with the body
    engine::Rigidbody* rigidbody;
    bool waterCollision;  // the splash was shown
    float time;           // seconds in the current phase

    void AutoReset() {
        state = State::Init;
        waterCollision = false;
        characterEntity = {};
    }
};

struct CharacterAttackFlyFxSpawn {
    glm::vec3 position;
    float time;  // seconds waited

    void AutoReset() { time = 0; }
};

// ---------------------------------------------------------------------------------------------
// Commands

// Damage queued on a character; every producer adds to `amount`.
struct DamageCmd {
    int amount;
    bool ignoreEventForPlayerSuperBlow;  // a death from this damage raises no EnemyDieEvent

    void AutoReset() {
        amount = 0;
        ignoreEventForPlayerSuperBlow = false;
    }
};

struct DieCmd {
    bool ignoreEventForPlayerSuperBlow;
};

// Hides a dead character; delayed while a TimerCmd sits beside it.
struct CharacterDestroyCmd {
    ecs::Entity characterEntity;
};

struct BotDestinationCmd {
    float stopDistanceIfNoWay;  // metres
    float stopDisance;          // metres
    engine::Transform* target;
};

struct BotMeleeAttackStopCmd {
    ecs::Entity characterEntity;
};

struct BotRemoteAttackStartCmd {
    ecs::Entity characterEntity;
    ecs::Entity targetEntity;
    engine::Transform* targetTranform;
};

struct BotRemoteAttackStopCmd {
    ecs::Entity characterEntity;
};

struct BulletNewCmd {
    const engine::Template* viewPrefab;  // null: the scene's default bullet
    int damage;
    glm::vec3 startPosition;
    glm::quat rotation;
    engine::LayerMask layerMask;
    engine::Transform* destinationPoint;  // null unless homing
    ecs::Entity destinationEntity;

    void AutoReset() {
        viewPrefab = nullptr;
        destinationPoint = nullptr;
    }
};

struct BotClone_Spawn_Cmd {
    glm::vec3 position;
};

struct PlayerCloneCmd {
    enum class State { Init = 0, Spawn = 1 };

    State state;
    int count;  // clones to make
    int i;      // clones made so far
    float time;
    std::vector<int> points;  // spawn-point indices

    void AutoReset() {
        state = State::Init;
        i = 0;
        EcsExtension::Init(points, 8);
    }
};

struct Player_AccumulateBotsStopCmd {};
struct BotsCloneRemoveCmd {};
struct PlayerSuperBlowClearPointsCmd {};

// One-frame: removed at its place in the schedule.
struct PlayerNeedAttackFlyCmd {
    ecs::Entity target;  // the enemy to finish
};

struct WinScreenShowCmd {};
struct LevelLoadCurrentCmd {};
struct LevelNextCmd {};

struct LevelLoadCmd {
    int id;  // the level counter value to load
};

struct GameSaveCmd {};

// ---------------------------------------------------------------------------------------------
// Events

struct EyeAreaUpdateTargetEvent {
    EyeArea::VisibleTarget currentTarget;
};

// Every trigger callback of a frame appends to one list per event and character.
struct BotEyeFoundTargetEvent {
    std::vector<engine::Collider*> colliders;

    void AutoReset() { EcsExtension::Init(colliders, 4); }
};

struct BotEyeLostTargetEvent {
    std::vector<engine::Collider*> colliders;

    void AutoReset() { EcsExtension::Init(colliders, 4); }
};

struct EnemyDieEvent {};
struct Bot_PCloneNewEvent {};
struct Bot_PCloneDieEvent {};

struct BotsCloneAccumulateStopEvent {
    int count;  // never written
};

// Animation events, deleted by their consumers.
struct AnimatorMeleeAttackEvent {};
struct BotAnimatorRemoteAttackEvent {};
struct CharacerAnimSuperBlowEvent {};

}  // namespace client
