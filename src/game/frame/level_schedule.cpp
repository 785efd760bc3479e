#include "game/frame/level_schedule.h"

#include "game/flow/game_save_system.h"
#include "game/flow/level_load_system.h"
#include "game/frame/timer_cmd_system.h"

namespace client {

void AddLevelSchedule(ScheduleBuilder& s) {
    // 1 PlayerInitSystem
    s.OneFrame<BotsCloneAccumulateStopEvent>();  // 2
    // 3 PlayerBotAddedSystem
    // 4 PlayerSuperBlowFillSystem
    // 5 PlayerCameraSystem
    s.OneFrame<Bot_PCloneNewEvent>();  // 6
    // 7 PlayerControll1System
    s.OneFrame<PlayerNeedAttackFlyCmd>();  // 8
    // 9 PlayerUpdateTargetSystem
    // 10 PlayerSpawnBot2System
    // 11 BotClone_Spawn_System
    s.OneFrame<EyeAreaUpdateTargetEvent>();  // 12
    // 13 BotEyeSystem
    // 14 Bot_PlayerCloneSpawnSystem
    // 15 BotDestinationSystem
    // 16 BotMeleeAttackSystem
    // 17 AnimatorMeleeAtackSystem
    // 18 BotAnimatorRemoteAttack
    // 19 CharacterSuperBlowSystem
    // 20 CharacterDamageSystem
    // 21 CharacterIgnoreDamageSystem
    s.OneFrame<EnemyDieEvent>();       // 22
    s.OneFrame<Bot_PCloneDieEvent>();  // 23
    // 24 CharacterDieSystem
    // 25 CharacterDestroySystem
    // 26 CharacterPhysFallSystem
    // 27 CharacterAttackFlySystem
    // 28 CharacterAttackFlyFxSpawnSytem
    // 29 BotAllRemoveSystem
    // 30 BotRemoteAttackSystem
    // 31 BotPlayerCloneAiSystem
    // 32 BotEnemyInitSystem
    // 33 BotEnemySystem
    // 34 BotEnemyNewTargetSystem
    // 35 BulletInstantiateSystem
    // 36 BulletMoveSystem
    // 37 BulletCollisionSystem
    // 38 SmoothLookAtSystem
    // 39 UI_BotBarWidgetSystem
    // 40 UI_ProgressBarSystem
    // 41 UI_ClickRouterSystem
    // 42 UI_LevelLabelSystem
    // 43 GameWinSystem
    // 44 GameFailSystem
    s.Add<TimerCmdSystem>("TimerCmdSystem");  // 45
    // 46 TimeSystem
    s.Add<LevelLoadSystem>("LevelLoadSystem");  // 47
    // 48 TriggerExplodeSystem
    // 49 Tutorial1System
    s.Add<GameSaveSystem>("GameSaveSystem");  // 50
    s.OneFrame<BotEyeLostTargetEvent>();      // 51
    s.OneFrame<BotEyeFoundTargetEvent>();     // 52
}

void AddFirstSceneSchedule(ScheduleBuilder& s) {
    s.Add<LevelLoadSystem>("LevelLoadSystem");
}

}  // namespace client
