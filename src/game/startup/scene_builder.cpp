#include "game/startup/scene_builder.h"

#include <algorithm>
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "engine/physics/physics_module.h"
#include "game/data/scene_data.h"
#include "game/flow/level_load_system.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/firts_startup.h"
#include "game/startup/reach_checks.h"
#include "game/startup/sight_checks.h"
#include "game/views/bot_view.h"
#include "game/views/player_view.h"

namespace client {
namespace {

// Walks depth first, a parent before its children, so matches come out in hierarchy order. No
// active flag is tested here, so switched-off objects are searched too.
template <class T>
void Collect(const engine::GameObject& object, std::vector<const T*>& out) {
    if (const T* t = object.GetComponent<T>()) out.push_back(t);
    const engine::Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), out);
}

// The pointers are borrowed from the scene and hold only as long as its objects do.
template <class T>
std::vector<const T*> FindAll(const engine::Scene& scene) {
    std::vector<const T*> found;
    for (const engine::GameObject* root : scene.roots()) Collect(*root, found);
    return found;
}

// With maxLevel 3 the wanted names are the loader's scene for its first call below, then lvl0,
// lvl1 and lvl2. Missing names keep that order.
void CheckLevelScenes(const Config* config, const std::vector<std::string>& sceneNames,
                      const std::string& file, const std::string& place, engine::LoadErrors& errors) {
    // A count out of range is reported by the config check; naming its scenes would take forever.
    if (!config || !config->levelConfig || !kLevelCountRange.Check(config->levelConfig->maxLevel).empty())
        return;
    const std::set<std::string> known(sceneNames.begin(), sceneNames.end());
    // Asked of the level loader instead of spelled out, so this entry follows the loader's own
    // naming.
    std::vector<std::string> wanted{LevelLoadSystem::SceneNameFor(0, {}, 1)};
    for (int i = 0; i < config->levelConfig->maxLevel; ++i) wanted.push_back("lvl" + std::to_string(i));
    std::vector<std::string> missing;
    for (const std::string& name : wanted)
        if (!known.count(name)) missing.push_back(name);
    // A few by name; a count mistyped by a digit or two should not print a page.
    constexpr std::size_t kNamed = 3;
    for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i)
        errors.push_back(
            {file, place, "config names level scene \"" + missing[i] + "\", which does not exist"});
    // With lvl0 to lvl5 missing, three are named above and this line says "and 3 more level scenes
    // up to "lvl5"".
    if (missing.size() > kNamed)
        errors.push_back({file, place,
                          "and " + std::to_string(missing.size() - kNamed) + " more level scenes up to \"" +
                              missing.back() + "\" that do not exist"});
}

// What a startup component cannot run with, at the object that holds it.
template <class T>
void CheckStartups(const std::vector<const T*>& startups, const std::string& file,
                   const std::vector<std::string>& sceneNames, engine::LoadErrors& errors) {
    // T must offer gameObject(), Problems() and config; both startup types go through here. Two
    // startups in one scene each get their own messages, told apart by the object path.
    for (const T* startup : startups) {
        const std::string place = startup->gameObject()->path();
        for (const std::string& problem : startup->Problems()) errors.push_back({file, place, problem});
        CheckLevelScenes(startup->config, sceneNames, file, place, errors);
    }
}

// The enemy set-up finds the enemies as the children of the enemy parent; one elsewhere would stand
// idle, and the level would be won without it.
void CheckStrayEnemies(StartupChecks& checks, const engine::Scene& scene, const SceneData& sceneData) {
    if (!sceneData.botsParent) return;  // reported by Problems
    // Searches the whole scene and compares the direct parent, so a BotView deeper under the enemy
    // parent, say on a child of an enemy, counts as stray too.
    for (const BotView* enemy : FindAll<BotView>(scene))
        if (enemy->transform()->parent() != sceneData.botsParent)
            checks.Add("enemy " + enemy->gameObject()->path() + " is not a child of the enemy parent (" +
                       sceneData.botsParent->gameObject()->path() + "), so the level never sets it up");
}

// The level plays one hero, the one its scene data names; another would stand inert, unable to be
// steered or to fall.
void CheckSingleHero(StartupChecks& checks, const engine::Scene& scene, const SceneData& sceneData) {
    const std::vector<const PlayerView*> heroes = FindAll<PlayerView>(scene);
    if (heroes.size() < 2) return;
    std::string names;
    for (const PlayerView* hero : heroes) names += (names.empty() ? "" : ", ") + hero->gameObject()->path();
    const std::string played = sceneData.playerView ? sceneData.playerView->gameObject()->path() : "none";
    checks.Add(std::to_string(heroes.size()) + " heroes (objects with a PlayerView: " + names +
               "); a level plays one, sceneData.playerView (" + played + "), and the others stand inert");
}

void CheckLevel(const engine::Scene& scene, const EcsStartup& startup, const engine::CollisionMatrix& matrix,
                const engine::ProjectSettings& project, const std::string& file, engine::LoadErrors& errors) {
    if (!startup.sceneData) return;  // reported by Problems
    StartupChecks checks;
    CheckStrayEnemies(checks, scene, *startup.sceneData);
    CheckSingleHero(checks, scene, *startup.sceneData);
    CheckSight(checks, *startup.sceneData, matrix, project);
    CheckReach(checks, scene, *startup.sceneData, project);
    for (std::string& problem : checks.TakeProblems())
        errors.push_back({file, startup.gameObject()->path(), std::move(problem)});
}

// Every animator can play its controller on its own object: the parts its clips move are there and
// the events its clips call reach a behaviour. A controller that cannot be loaded is reported with
// the template or scene that names it.
void CheckAnimators(const engine::Scene& scene, const std::string& file, const std::string& placePrefix,
                    engine::LoadErrors& errors) {
    for (const engine::Animator* animator : FindAll<engine::Animator>(scene)) {
        std::string ignored;
        const auto controller = engine::ControllerLibrary::Global().Get(animator->controller, &ignored);
        if (!controller) continue;
        for (std::string& problem : animator->Problems(*controller))
            errors.push_back({file, placePrefix + animator->gameObject()->path(), std::move(problem)});
    }
}

// The clones are made during play, so their template is checked as it would be made: built into a
// scene of its own that never starts.
void CheckCloneAnimators(const EcsStartup& level, const engine::Content& content, const std::string& file,
                         engine::LoadErrors& errors) {
    if (!level.sceneData || !level.sceneData->playerView || !level.sceneData->playerView->playerClonePrefab)
        return;  // reported by Problems
    const engine::Template& clone = *level.sceneData->playerView->playerClonePrefab;
    engine::Scene scratch("clone check", &content.registry());
    scratch.BeginBatch();
    scratch.Instantiate(clone);
    CheckAnimators(scratch, file, "the clone template \"" + clone.name() + "\": ", errors);
}

}  // namespace

engine::LoadErrors CheckGameScene(const engine::Scene& scene, const std::string& name,
                                  const engine::Content& content) {
    const std::string file = (content.root() / "scenes" / (name + ".json")).string();
    const std::vector<std::string> sceneNames = content.SceneNames();
    engine::LoadErrors errors;
    const std::vector<const EcsStartup*> levels = FindAll<EcsStartup>(scene);
    CheckStartups(levels, file, sceneNames, errors);
    CheckStartups(FindAll<FirtsStartup>(scene), file, sceneNames, errors);
    // The project's own problems are reported with it; the sight check then assumes every pair meets.
    engine::PhysicsSettings physics;
    (void)engine::PhysicsModule::ReadSettings(content.project(), physics);
    for (const EcsStartup* level : levels) {
        CheckLevel(scene, *level, physics.matrix, content.project(), file, errors);
        CheckCloneAnimators(*level, content, file, errors);
    }
    CheckAnimators(scene, file, "", errors);
    if (levels.empty() && LevelLoadSystem::IsLevelScene(name))
        errors.push_back({file, "/objects",
                          "level scene \"" + name + "\" has no Level object (an EcsStartup): nothing would run in it"});
    return errors;
}

// The returned function keeps a reference to the content, which must outlive it, and its own copy
// of the plain builder.
engine::SceneManager::Builder GameSceneBuilder(engine::Content& content) {
    return [&content, build = content.SceneBuilder()](const std::string& name, engine::Scene& scene,
                                                      engine::LoadErrors& errors) {
        // A scene that failed to build may be incomplete, so it is not checked and the builder's
        // errors stand alone.
        if (!build(name, scene, errors)) return false;
        engine::LoadErrors problems = CheckGameScene(scene, name, content);
        errors.insert(errors.end(), problems.begin(), problems.end());
        // Decided by the problems found here, not by the caller's list, which may already hold
        // entries from before.
        return problems.empty();
    };
}

}  // namespace client
