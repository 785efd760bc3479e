/*
 * Walks the references a scene gives its startup component and turns what is null, incomplete or
 * of the wrong kind into messages in the caller's StartupChecks. The three public checks do not
 * depend on each other, and each gives up at once when its own root pointer is null.
 * CheckSceneData leads from the scene data to the hero, from him to his clone template, and to the
 * children of the enemy parent. It carries on past a missing reference, so one load can report
 * several problems together. The scene is only read; a check that adds no message has passed.
 */
#include "game/startup/startup_checks.h"

#include <string_view>

#include "engine/scene/behaviour_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "game/data/config.h"
#include "game/data/scene_data.h"
#include "game/startup/template_facts.h"
#include "game/views/bot_view.h"
#include "game/views/character_view.h"
#include "game/views/hud_views.h"
#include "game/views/player_clone_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

// Only reports: it gives nothing back and does not stop the caller, which must test the pointer
// again before following it.
template <class T>
void Require(StartupChecks& checks, const T* value, std::string_view name) {
    if (!value) checks.Add(std::string(name) + " is not set");
}

// The template is not built yet, so there is no object to ask with GetComponent; its compiled
// component list is searched instead. Index 0 is a valid component, hence the tests against
// numbers below zero.
void CheckCloneTemplate(StartupChecks& checks, const engine::Template& tmpl) {
    const std::string name = "the clone template \"" + tmpl.name() + "\"";
    const int clone = RootComponent<PlayerCloneView>(tmpl);
    if (clone < 0) checks.Add(name + " has no PlayerCloneView on its root");
    if (RootComponent<CharacterView>(tmpl) < 0) checks.Add(name + " has no CharacterView on its root");
    // Asked only when the view was found: with clone at -1 no reference would match, and a missing
    // view would be reported a second time as an unset botEye.
    if (clone >= 0 && ReferenceTarget(tmpl, clone, &PlayerCloneView::botEye) < 0)
        checks.Add(name + " does not set PlayerCloneView.botEye");
}

// The object of that name in and below `root`, or null.
const engine::GameObject* FindNamed(const engine::GameObject& root, std::string_view name) {
    // Depth first, with the root itself a candidate. When several objects share the name, the
    // first in child order is the one returned and judged.
    if (root.name() == name) return &root;
    const engine::Transform* t = root.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (const engine::GameObject* found = FindNamed(*t->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// A HUD button the game acts on by its name (the name its clicks carry): without it, or with it
// switched off, the player has no way on from that screen.
void RequireButton(StartupChecks& checks, const engine::GameObject& screen, std::string_view name,
                   std::string_view what) {
    // The tests run from absent to wrong kind to switched off, so a button yields at most one
    // message and is not dereferenced when null.
    const engine::GameObject* button = FindNamed(screen, name);
    const std::string at = " (" + screen.path() + ")";
    if (!button)
        checks.Add(std::string(what) + at + " has no button named \"" + std::string(name) + "\"");
    else if (!button->GetComponent<engine::Button>())
        checks.Add(std::string(what) + "'s \"" + std::string(name) + "\" (" + button->path() + ") is no Button");
    else if (!button->activeSelf())
        checks.Add(std::string(what) + "'s \"" + std::string(name) + "\" (" + button->path() +
                   ") is switched off, so it never shows");
}

// The attack fly throws one projectile from each of the first five children.
void CheckAttackFlyPoints(StartupChecks& checks, const CharacterView& hero) {
    // Children 0 to 4 must exist: a parent with 4 children is reported, one with 5 or more passes.
    constexpr int kLaunchPoints = 5;
    const engine::Transform* points = hero.attackFlyPoints;
    if (!points) return checks.Add("the hero's CharacterView.attackFlyPoints is not set");
    if (points->childCount() < kLaunchPoints)
        checks.Add("the hero's CharacterView.attackFlyPoints (" + points->gameObject()->path() + ") has " +
                   std::to_string(points->childCount()) +
                   " children; the attack fly throws from children 0 to " +
                   std::to_string(kLaunchPoints - 1));
}

// The launch points belong to the CharacterView on the hero's own object, the rest to his
// PlayerView. A hero without a CharacterView therefore still has all his other fields checked.
void CheckHero(StartupChecks& checks, const PlayerView& hero) {
    const std::string at = " (on " + hero.gameObject()->path() + ")";
    if (const auto* character = hero.GetComponent<CharacterView>())
        CheckAttackFlyPoints(checks, *character);
    else
        checks.Add("the hero has no CharacterView" + at);
    Require(checks, hero.animator, "playerView.animator");
    Require(checks, hero.eyeArea, "playerView.eyeArea");
    Require(checks, hero.fillStartPartilces, "playerView.fillStartPartilces");
    Require(checks, hero.fillMaxPartilces, "playerView.fillMaxPartilces");
    Require(checks, hero.fillStopPartilces, "playerView.fillStopPartilces");
    if (hero.pointsForSuperBlow < 1)
        checks.Add("playerView.pointsForSuperBlow must be at least 1, is " +
                   std::to_string(hero.pointsForSuperBlow));
    // Null and empty are told apart because they are mended in different places: the hero's field,
    // or the object it points at, whose path is given.
    if (!hero.cloneSpawnPoints)
        checks.Add("playerView.cloneSpawnPoints is not set");
    else if (hero.cloneSpawnPoints->childCount() == 0)
        checks.Add("playerView.cloneSpawnPoints (" + hero.cloneSpawnPoints->gameObject()->path() +
                   ") has no children to spawn clones at");
    if (!hero.playerClonePrefab)
        checks.Add("playerView.playerClonePrefab is not set");
    else
        CheckCloneTemplate(checks, *hero.playerClonePrefab);
}

// Every child of the enemy parent is an enemy, active or not (an inactive one may be switched on by
// the level's design), so each must carry what the enemy set-up reads.
void CheckEnemies(StartupChecks& checks, const engine::Transform& parent) {
    // Direct children only. A parent without children adds no message, so a level with no enemies
    // passes this check.
    for (int i = 0; i < parent.childCount(); ++i) {
        const engine::GameObject& enemy = *parent.GetChild(i)->gameObject();
        const std::string at = " (enemy " + enemy.path() + ")";
        // The two views are tested separately, so an enemy with neither gives two messages; the
        // eye area is asked for only when there is a CharacterView to hold it.
        if (!enemy.GetComponent<BotView>()) checks.Add("no BotView on the enemy's root" + at);
        const auto* view = enemy.GetComponent<CharacterView>();
        if (!view)
            checks.Add("no CharacterView on the enemy's root" + at);
        else if (!view->eyeAreaView)
            checks.Add("CharacterView.eyeAreaView is not set" + at);
    }
}

}  // namespace

void CheckConfig(StartupChecks& checks, const Config* config) {
    // Add returns void, so reporting and leaving fit in one statement; used where nothing further
    // could be read.
    if (!config) return checks.Add("config is not set");
    if (!config->levelConfig) return checks.Add("config has no levelConfig");
    // Check answers with an empty string for a count in range and otherwise with the reason, which
    // is appended to the field's name.
    if (std::string why = kLevelCountRange.Check(config->levelConfig->maxLevel); !why.empty())
        checks.Add("config levelConfig.maxLevel: " + why);
}

void CheckSceneData(StartupChecks& checks, const SceneData* sceneData) {
    if (!sceneData) return checks.Add("sceneData is not set");
    Require(checks, sceneData->joystick, "sceneData.joystick");
    Require(checks, sceneData->playerCamera, "sceneData.playerCamera");
    Require(checks, sceneData->playerView, "sceneData.playerView");
    // Require has already reported a null hero; this test only keeps CheckHero from being given
    // one.
    if (sceneData->playerView) CheckHero(checks, *sceneData->playerView);
    // The end of a level: its screens, the death camera and the HUD that tells the progress.
    Require(checks, sceneData->winScreen, "sceneData.winScreen");
    Require(checks, sceneData->failScreen, "sceneData.failScreen");
    if (sceneData->winScreen) RequireButton(checks, *sceneData->winScreen, "win.next", "the win screen");
    if (sceneData->failScreen)
        RequireButton(checks, *sceneData->failScreen, "fail.try_again", "the fail screen");
    Require(checks, sceneData->cmPlayerDie, "sceneData.cmPlayerDie");
    Require(checks, sceneData->progressBarView, "sceneData.progressBarView");
    Require(checks, sceneData->levelLabel, "sceneData.levelLabel");
    Require(checks, sceneData->botsParent, "sceneData.botsParent");
    if (sceneData->botsParent) CheckEnemies(checks, *sceneData->botsParent);
}

void CheckCanvas(StartupChecks& checks, const CanvasView* canvas, bool tutorial) {
    if (!canvas) return checks.Add("canvasView is not set");
    Require(checks, canvas->botClonePopup, "canvasView.botClonePopup");
    Require(checks, canvas->superBlowBtn, "canvasView.superBlowBtn");
    // The search starts at the object holding superBlowBtn, so either that object or one below it
    // may carry the name.
    if (canvas->superBlowBtn)
        RequireButton(checks, *canvas->superBlowBtn->gameObject(), "super_blow", "canvasView.superBlowBtn");
    // Past this point only tutorial needs are checked; without the tutorial the popup may stay
    // unset.
    if (!tutorial) return;
    // One page for each step of the tutorial.
    if (!canvas->tutorial1Popup)
        checks.Add("canvasView.tutorial1Popup is not set, and sceneData.isActiveTutorial1 is on");
    else if (canvas->tutorial1Popup->childCount() < 3)
        checks.Add("canvasView.tutorial1Popup (" + canvas->tutorial1Popup->gameObject()->path() +
                   ") needs 3 children, its pages, and has " +
                   std::to_string(canvas->tutorial1Popup->childCount()));
}

}  // namespace client
