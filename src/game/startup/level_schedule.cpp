/*
 * Fixes the order in which a level's systems run in each pass, and with it how long events live. A
 * OneFrame entry removes its component type at its own place in the list, not at the end of the
 * frame. An event raised below its entry therefore lasts into the next pass, up to that entry, and
 * systems above the raiser can still read it there. Moving a system or a clear across the other
 * changes who sees the event, and when.
 */
#include "game/startup/level_schedule.h"

#include "game/ai/animator_melee_atack_system.h"
#include "game/ai/bot_all_remove_system.h"
#include "game/ai/bot_animator_remote_attack.h"
#include "game/ai/bot_destination_system.h"
#include "game/ai/bot_enemy_init_system.h"
#include "game/ai/bot_enemy_new_target_system.h"
#include "game/ai/bot_enemy_system.h"
#include "game/ai/bot_eye_system.h"
#include "game/ai/bot_melee_attack_system.h"
#include "game/ai/bot_player_clone_ai_system.h"
#include "game/ai/bot_remote_attack_system.h"
#include "game/ai/smooth_look_at_system.h"
#include "game/army/bot_clone_spawn_system.h"
#include "game/army/bot_player_clone_spawn_system.h"
#include "game/army/player_bot_added_system.h"
#include "game/army/player_spawn_bot2_system.h"
#include "game/combat/bullet_collision_system.h"
#include "game/combat/bullet_instantiate_system.h"
#include "game/combat/bullet_move_system.h"
#include "game/combat/character_attack_fly_fx_spawn_sytem.h"
#include "game/combat/character_attack_fly_system.h"
#include "game/combat/character_damage_system.h"
#include "game/combat/character_destroy_system.h"
#include "game/combat/character_die_system.h"
#include "game/combat/character_ignore_damage_system.h"
#include "game/combat/character_phys_fall_system.h"
#include "game/combat/character_super_blow_system.h"
#include "game/combat/player_super_blow_fill_system.h"
#include "game/combat/trigger_explode_system.h"
#include "game/flow/game_fail_system.h"
#include "game/flow/game_save_system.h"
#include "game/flow/game_win_system.h"
#include "game/flow/level_load_system.h"
#include "game/flow/time_system.h"
#include "game/flow/timer_cmd_system.h"
#include "game/hud/tutorial1_system.h"
#include "game/hud/ui_bot_bar_widget_system.h"
#include "game/hud/ui_click_router_system.h"
#include "game/hud/ui_level_label_system.h"
#include "game/hud/ui_progress_bar_system.h"
#include "game/player/player_camera_system.h"
#include "game/player/player_controll1_system.h"
#include "game/player/player_init_system.h"
#include "game/player/player_update_target_system.h"

namespace client {

// The trailing numbers count clears as well as systems, so an inserted entry shifts those below
// it. The string is the entry's name, handed over separately from the type; renaming the class
// does not change it.
void AddLevelSchedule(ScheduleBuilder& s) {
    s.Add<PlayerInitSystem>("PlayerInitSystem");                              // 1
    s.OneFrame<BotsCloneAccumulateStopEvent>();                               // 2
    s.Add<PlayerBotAddedSystem>("PlayerBotAddedSystem");                      // 3
    s.Add<PlayerSuperBlowFillSystem>("PlayerSuperBlowFillSystem");            // 4
    s.Add<PlayerCameraSystem>("PlayerCameraSystem");                          // 5
    // A Bot_PCloneNewEvent raised below this point is still there for entries 1 to 5 of the next
    // pass, the camera among them, and is gone before the hero's control runs.
    s.OneFrame<Bot_PCloneNewEvent>();                                         // 6
    s.Add<PlayerControll1System>("PlayerControll1System");                    // 7
    // Must stay below PlayerControll1System, which filters on this command. Placed above it, the
    // clear would wipe commands raised late in the previous pass before the hero could act on
    // them.
    s.OneFrame<PlayerNeedAttackFlyCmd>();                                     // 8
    // Reads the eye event left from the previous pass, so it has to stand above the clear at 12.
    // The attack command it creates is available to the entries below in the same pass.
    s.Add<PlayerUpdateTargetSystem>("PlayerUpdateTargetSystem");              // 9
    s.Add<PlayerSpawnBot2System>("PlayerSpawnBot2System");                    // 10
    s.Add<BotClone_Spawn_System>("BotClone_Spawn_System");                    // 11
    // Stands between the reader at 9 and the later systems that raise the event. An event raised
    // in pass 10 re-aims the hero at entry 9 of pass 11 and is removed here, so he re-aims once
    // for it.
    s.OneFrame<EyeAreaUpdateTargetEvent>();                                   // 12
    s.Add<BotEyeSystem>("BotEyeSystem");                                      // 13
    s.Add<Bot_PlayerCloneSpawnSystem>("Bot_PlayerCloneSpawnSystem");          // 14
    s.Add<BotDestinationSystem>("BotDestinationSystem");                      // 15
    s.Add<BotMeleeAttackSystem>("BotMeleeAttackSystem");                      // 16
    s.Add<AnimatorMeleeAtackSystem>("AnimatorMeleeAtackSystem");              // 17
    s.Add<BotAnimatorRemoteAttack>("BotAnimatorRemoteAttack");                // 18
    s.Add<CharacterSuperBlowSystem>("CharacterSuperBlowSystem");              // 19
    s.Add<CharacterDamageSystem>("CharacterDamageSystem");                    // 20
    s.Add<CharacterIgnoreDamageSystem>("CharacterIgnoreDamageSystem");        // 21
    // The two death events are cleared just ahead of CharacterDieSystem. One raised at 24 or later
    // stays readable for the rest of the pass, the win and fail systems at 43 and 44 included, and
    // for entries 1 to 21 of the next.
    s.OneFrame<EnemyDieEvent>();                                              // 22
    s.OneFrame<Bot_PCloneDieEvent>();                                         // 23
    s.Add<CharacterDieSystem>("CharacterDieSystem");                          // 24
    s.Add<CharacterDestroySystem>("CharacterDestroySystem");                  // 25
    s.Add<CharacterPhysFallSystem>("CharacterPhysFallSystem");                // 26
    s.Add<CharacterAttackFlySystem>("CharacterAttackFlySystem");              // 27
    s.Add<CharacterAttackFlyFxSpawnSytem>("CharacterAttackFlyFxSpawnSytem");  // 28
    s.Add<BotAllRemoveSystem>("BotAllRemoveSystem");                          // 29
    s.Add<BotRemoteAttackSystem>("BotRemoteAttackSystem");                    // 30
    s.Add<BotPlayerCloneAiSystem>("BotPlayerCloneAiSystem");                  // 31
    s.Add<BotEnemyInitSystem>("BotEnemyInitSystem");                          // 32
    s.Add<BotEnemySystem>("BotEnemySystem");                                  // 33
    s.Add<BotEnemyNewTargetSystem>("BotEnemyNewTargetSystem");                // 34
    // Creation, movement and collision follow each other, so a bullet made at 35 can already be
    // moved and tested in the same pass.
    s.Add<BulletInstantiateSystem>("BulletInstantiateSystem");                // 35
    s.Add<BulletMoveSystem>("BulletMoveSystem");                              // 36
    s.Add<BulletCollisionSystem>("BulletCollisionSystem");                    // 37
    s.Add<SmoothLookAtSystem>("SmoothLookAtSystem");                          // 38
    s.Add<UI_BotBarWidgetSystem>("UI_BotBarWidgetSystem");                    // 39
    s.Add<UI_ProgressBarSystem>("UI_ProgressBarSystem");                      // 40
    s.Add<UI_ClickRouterSystem>("UI_ClickRouterSystem");                      // 41
    s.Add<UI_LevelLabelSystem>("UI_LevelLabelSystem");                        // 42
    s.Add<GameWinSystem>("GameWinSystem");                                    // 43
    s.Add<GameFailSystem>("GameFailSystem");                                  // 44
    s.Add<TimerCmdSystem>("TimerCmdSystem");                                  // 45
    s.Add<TimeSystem>("TimeSystem");                                          // 46
    s.Add<LevelLoadSystem>("LevelLoadSystem");                                // 47
    s.Add<TriggerExplodeSystem>("TriggerExplodeSystem");                      // 48
    s.Add<Tutorial1System>("Tutorial1System");                                // 49
    // Runs after the win, fail and level-load entries, so what they changed in this pass is
    // already in place.
    s.Add<GameSaveSystem>("GameSaveSystem");                                  // 50
    // Cleared at the end, unlike the eye event at 12: the lost and found events do not outlive the
    // pass, and a reader must stand below the system that raises them.
    s.OneFrame<BotEyeLostTargetEvent>();                                      // 51
    s.OneFrame<BotEyeFoundTargetEvent>();                                     // 52
}

// FirtsStartup injects only the level state and the level config, so a system added here that
// needs scene data, the saves or a service also needs an injection there. With one system in the
// list, both the initial load command and the fallback's next-level command are left to it.
void AddFirstSceneSchedule(ScheduleBuilder& s) {
    s.Add<LevelLoadSystem>("LevelLoadSystem");
}

}  // namespace client
