#pragma once
// The list of every component type of the game with its name, for tools that look at a whole
// world: the run report counts entities per type, the trace names what each system changed.
// A new component goes into components.h and into this list.
#include <string_view>

#include "game/data/components.h"

// One type a line; the formatter would pile them into a staircase.
// clang-format off
#define ECHO_CLIENT_COMPONENTS(X) \
    X(Character) \
    X(DieFlag) \
    X(EyeArea) \
    X(Enemy) \
    X(Bot_PlayerClone) \
    X(BotDestinationState) \
    X(SmoothLookAt) \
    X(BotMeleeAttack) \
    X(BotRemoteAttack) \
    X(CharacterAttackFly) \
    X(Bullet) \
    X(Player) \
    X(PlayerControllB) \
    X(PlayerSpawnBot2) \
    X(Player_BotsAccumulate) \
    X(GameState) \
    X(Tutorial1) \
    X(BotBarWidget) \
    X(TimerCmd) \
    X(GameFailTimerFlag) \
    X(TriggerExplode) \
    X(CharacterPhysFall) \
    X(CharacterAttackFlyFxSpawn) \
    X(DamageCmd) \
    X(DieCmd) \
    X(CharacterDestroyCmd) \
    X(BotDestinationCmd) \
    X(BotMeleeAttackStopCmd) \
    X(BotRemoteAttackStartCmd) \
    X(BotRemoteAttackStopCmd) \
    X(BulletNewCmd) \
    X(BotClone_Spawn_Cmd) \
    X(PlayerCloneCmd) \
    X(Player_AccumulateBotsStopCmd) \
    X(BotsCloneRemoveCmd) \
    X(PlayerSuperBlowClearPointsCmd) \
    X(PlayerNeedAttackFlyCmd) \
    X(WinScreenShowCmd) \
    X(LevelLoadCurrentCmd) \
    X(LevelNextCmd) \
    X(LevelLoadCmd) \
    X(GameSaveCmd) \
    X(EyeAreaUpdateTargetEvent) \
    X(BotEyeFoundTargetEvent) \
    X(BotEyeLostTargetEvent) \
    X(EnemyDieEvent) \
    X(Bot_PCloneNewEvent) \
    X(Bot_PCloneDieEvent) \
    X(BotsCloneAccumulateStopEvent) \
    X(AnimatorMeleeAttackEvent) \
    X(BotAnimatorRemoteAttackEvent) \
    X(CharacerAnimSuperBlowEvent)
// clang-format on

namespace client {

// Calls f.template operator()<T>(name) for every component type, in catalogue order.
template <class F>
void ForEachComponentType(F&& f) {
#define ECHO_VISIT_COMPONENT(T) f.template operator()<T>(std::string_view(#T));
    ECHO_CLIENT_COMPONENTS(ECHO_VISIT_COMPONENT)
#undef ECHO_VISIT_COMPONENT
}

template <class T>
constexpr std::string_view ComponentName() = delete;
#define ECHO_COMPONENT_NAME(T)                      \
    template <>                                     \
    constexpr std::string_view ComponentName<T>() { \
        return #T;                                  \
    }
ECHO_CLIENT_COMPONENTS(ECHO_COMPONENT_NAME)
#undef ECHO_COMPONENT_NAME

}  // namespace client
