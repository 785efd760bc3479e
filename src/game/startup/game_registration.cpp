#include "game/startup/game_registration.h"

#include "game/data/scene_data.h"
#include "game/startup/hud_registration.h"

#include "engine/anim/named_operations.h"
#include "engine/anim/state_behaviour_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/material_field.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/ui/ui_emitter.h"
#include "game/data/config_library.h"
#include "game/startup/boot_components.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/firts_startup.h"
#include "game/views/animatot_match_target.h"
#include "game/views/bot_eye_area_view.h"
#include "game/views/bot_view.h"
#include "game/views/character_animator_events.h"
#include "game/views/character_root_motion.h"
#include "game/views/character_view.h"
#include "game/views/disabler.h"
#include "game/views/health_bar_view.h"
#include "game/views/hud_views.h"
#include "game/views/match_target.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"
#include "game/views/set_random_parametr.h"
#include "game/views/simple_explode.h"

namespace client {
namespace {

// The strings are the spellings that data uses, kept apart from the C++ enumerators. An enumerator
// can be renamed without touching content as long as its string stays; a new enumerator needs a
// new pair here before data can name it.
void RegisterEnums(engine::BehaviourRegistry& r) {
    using D = CharacterView::DieType;
    r.AddEnum<D>("DieType", {{"None", D::None},
                             {"Fx", D::Fx},
                             {"Animation", D::Animation},
                             {"DownTween", D::DownTween},
                             {"PhysFall", D::PhysFall}});
    r.AddEnum<AttackType>(
        "AttackType",
        {{"None", AttackType::None}, {"Melee", AttackType::Melee}, {"Remote", AttackType::Remote}});
    using O = PlayerCameraFollowOffsetType;
    r.AddEnum<O>("PlayerCameraFollowOffsetType",
                 {{"None", O::None}, {"WithCountPlayerClone", O::WithCountPlayerClone}});
}

void RegisterCharacterViews(engine::BehaviourRegistry& r) {
    r.Add<CharacterView>("CharacterView")
        .Field("rootMotion", &CharacterView::rootMotion)
        .Field("meshRenderer", &CharacterView::meshRenderer)
        .Field("eyeAreaView", &CharacterView::eyeAreaView)
        .Field("animator", &CharacterView::animator)
        .Field("navAgent", &CharacterView::navAgent)
        .Field("pointThrowItem", &CharacterView::pointThrowItem)
        .Field("pointHead", &CharacterView::pointHead)
        .Field("spawnParticles", &CharacterView::spawnParticles)
        .Field("dieParticles", &CharacterView::dieParticles)
        .Field("healthBarView", &CharacterView::healthBarView)
        .Field("attackFlyPoints", &CharacterView::attackFlyPoints)
        .Field("health", &CharacterView::health, engine::Range(1, 1'000'000))  // a character with none is dead
        .Field("defaultDamage", &CharacterView::defaultDamage)
        .Field("attackDistance", &CharacterView::attackDistance, engine::Range(0.01f, 100.0f))  // metres
        .Field("isAttackWithCollision", &CharacterView::isAttackWithCollision)
        .Field("bulletLayeMask", &CharacterView::bulletLayeMask)
        .Field("isBulletAutoNavigate", &CharacterView::isBulletAutoNavigate)
        .Field("dieType", &CharacterView::dieType)
        .Field("needPlayPlayerAttackFly", &CharacterView::needPlayPlayerAttackFly)
        .Field("superBlowRadius", &CharacterView::superBlowRadius)
        .Field("superBlowDamage", &CharacterView::superBlowDamage)
        .Field("superBlowParticles", &CharacterView::superBlowParticles)
        .Field("attackFlyBulletPrefab", &CharacterView::attackFlyBulletPrefab)
        .Field("bulletPrefab", &CharacterView::bulletPrefab)
        .Field("dieMaterial", &CharacterView::dieMaterial)
        .Field("dieMaterialId", &CharacterView::dieMaterialId);
    r.Add<PlayerView>("PlayerView")
        .Field("animator", &PlayerView::animator)
        .Field("characterCollider", &PlayerView::characterCollider)
        .Field("eyeArea", &PlayerView::eyeArea)
        .Field("navAhent", &PlayerView::navAhent)
        .Field("placeThrowItem", &PlayerView::placeThrowItem)
        .Field("fillStartPartilces", &PlayerView::fillStartPartilces)
        .Field("fillMaxPartilces", &PlayerView::fillMaxPartilces)
        .Field("fillStopPartilces", &PlayerView::fillStopPartilces)
        .Field("cloneSpawnPoints", &PlayerView::cloneSpawnPoints)
        .Field("botsCloneMaxCount", &PlayerView::botsCloneMaxCount, engine::Range(1, 10000))
        .Field("pointsForSuperBlow", &PlayerView::pointsForSuperBlow)
        .Field("maxBotsForOneFill", &PlayerView::maxBotsForOneFill)
        .Field("speedFillBotBar", &PlayerView::speedFillBotBar)
        .Field("superBlowDurationIgnoreDamage", &PlayerView::superBlowDurationIgnoreDamage)
        .Field("periodSpawnBot", &PlayerView::periodSpawnBot, engine::Range(0.05f, 60.0f))  // seconds
        .Field("playerClonePrefab", &PlayerView::playerClonePrefab);
    r.Add<PlayerCloneView>("PlayerCloneView")
        .Field("navMeshAgent", &PlayerCloneView::navMeshAgent)
        .Field("botEye", &PlayerCloneView::botEye)
        .Field("destinationStopDistance", &PlayerCloneView::destinationStopDistance)
        .Field("destinationStopDistanceIfNoWay", &PlayerCloneView::destinationStopDistanceIfNoWay);
    r.Add<BotView>("BotView").Field("attackType", &BotView::attackType);
    r.Add<BulletView>("BulletView");
    r.Add<BotEyeAreaView>("BotEyeAreaView");
    r.Add<CharacterRootMotion>("CharacterRootMotion")
        .Field("moveTransform", &CharacterRootMotion::moveTransform)
        .Field("animator", &CharacterRootMotion::animator)
        .Field("isActive", &CharacterRootMotion::isActive);
    r.Add<CharacterAnimatorEvents>("CharacterAnimatorEvents")
        .Field("characterView", &CharacterAnimatorEvents::characterView);
}

// Small helpers that animator states and scene objects carry.
void RegisterEffectHelpers(engine::BehaviourRegistry& r) {
    r.Add<AnimatotMatchTarget>("AnimatotMatchTarget")
        .Field("animator", &AnimatotMatchTarget::animator)
        .Field("target", &AnimatotMatchTarget::target)
        .Field("force", &AnimatotMatchTarget::force);
    r.Add<SimpleExplode>("SimpleExplode");
    // The data name leaves out the C++ namespace, so it must not clash with another component's
    // short name.
    r.Add<Tandrel::Disabler>("Disabler").Field("lifeTime", &Tandrel::Disabler::lifeTime);
}

void RegisterStartup(engine::BehaviourRegistry& r) {
    // These four references are what Problems examines before a world is built. They are also the
    // members that the copy constructor carries over; a new field here needs a line there too, or
    // copies of the startup lose it.
    r.Add<EcsStartup>("EcsStartup")
        .Field("sceneData", &EcsStartup::sceneData)
        .Field("uiEmitter", &EcsStartup::uiEmitter)
        .Field("canvasView", &EcsStartup::canvasView)
        .Field("config", &EcsStartup::config);
    r.Add<FirtsStartup>("FirtsStartup").Field("config", &FirtsStartup::config);
    r.Add<InitServices>("InitServices").Field("attributionPrefab", &InitServices::attributionPrefab);
    // Only the template reference comes from data; isInit is static state of the running process
    // and stays out of the table.
    r.Add<InitAnalytics>("InitAnalytics").Field("analyticsObject", &InitAnalytics::analyticsObject);
}

// V must have all four methods, or the instantiation does not compile. The strings are the same
// for each V, so the registrations for two classes differ only in the class that the member
// pointers belong to. A new animation event is added here once and then has to exist in both
// classes.
template <class V>
void AddAnimationEvents(engine::NamedOperations& ops) {
    ops.Add("OnAnimatorMeleeAttack", &V::OnAnimatorMeleeAttack);
    ops.Add("OnAnimatorRemoteAttack", &V::OnAnimatorRemoteAttack);
    ops.Add("OnAnimSuperBlow", &V::OnAnimSuperBlow);
    ops.Add("OnAnimClap", &V::OnAnimClap);
}

}  // namespace

// Enums go in first, ahead of the views whose fields have those types.
void RegisterGame(engine::BehaviourRegistry& registry) {
    RegisterEnums(registry);
    RegisterCharacterViews(registry);
    RegisterHudViews(registry);
    RegisterEffectHelpers(registry);
    RegisterStartup(registry);

    // The process-wide registries keep what they were given (engine/host/process_state.h): add
    // the game's animation events and state behaviours once per process.
    static bool once = false;
    if (once) return;
    once = true;
    AddAnimationEvents<CharacterView>(engine::NamedOperations::Global());
    AddAnimationEvents<CharacterAnimatorEvents>(engine::NamedOperations::Global());
    // A key absent from the JSON keeps the value the object already has: {"startNormalizedTime":
    // 0.2} sets the start to 0.2 and leaves targetNormalizedTime as it was constructed. A key
    // present with a type that cannot be converted makes value() throw.
    engine::StateBehaviourRegistry::Global().Register<MatchTarget>(
        "MatchTarget", [](MatchTarget& m, const nlohmann::json& j) {
            m.startNormalizedTime = j.value("startNormalizedTime", m.startNormalizedTime);
            m.targetNormalizedTime = j.value("targetNormalizedTime", m.targetNormalizedTime);
        });
    // Follows the same rule for missing keys, so a state may give max alone and keep the default
    // nameParametr.
    engine::StateBehaviourRegistry::Global().Register<SBM::SetRandomParametr>(
        "SetRandomParametr", [](SBM::SetRandomParametr& s, const nlohmann::json& j) {
            s.nameParametr = j.value("nameParametr", s.nameParametr);
            s.max = j.value("max", s.max);
        });
}

}  // namespace client
