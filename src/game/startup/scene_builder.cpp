#include "game/startup/scene_builder.h"

#include <algorithm>
#include <set>

#include "game/flow/level_load_system.h"
#include "game/startup/ecs_startup.h"
#include "game/startup/firts_startup.h"

namespace client {
namespace {

template <class T>
void Collect(const engine::GameObject& object, std::vector<const T*>& out) {
    if (const T* t = object.GetComponent<T>()) out.push_back(t);
    const engine::Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), out);
}

template <class T>
std::vector<const T*> FindAll(const engine::Scene& scene) {
    std::vector<const T*> found;
    for (const engine::GameObject* root : scene.roots()) Collect(*root, found);
    return found;
}

void CheckLevelScenes(const Config* config, const std::vector<std::string>& sceneNames,
                      const std::string& file, const std::string& place, engine::LoadErrors& errors) {
    if (!config || !config->levelConfig || config->levelConfig->maxLevel < 1) return;
    const std::set<std::string> known(sceneNames.begin(), sceneNames.end());
    std::vector<std::string> wanted{LevelLoadSystem::SceneNameFor(0, {}, 1)};
    for (int i = 0; i < config->levelConfig->maxLevel; ++i) wanted.push_back("lvl" + std::to_string(i));
    for (const std::string& name : wanted)
        if (!known.count(name))
            errors.push_back(
                {file, place, "config names level scene \"" + name + "\", which does not exist"});
}

template <class T>
void CheckStartups(const engine::Scene& scene, const std::string& file,
                   const std::vector<std::string>& sceneNames, engine::LoadErrors& errors) {
    for (const T* startup : FindAll<T>(scene)) {
        const std::string place = startup->gameObject()->path();
        for (const std::string& problem : startup->Problems()) errors.push_back({file, place, problem});
        CheckLevelScenes(startup->config, sceneNames, file, place, errors);
    }
}

// A scene the level flow plays by name; without its Level object (an EcsStartup) nothing would run in it.
bool IsLevelSceneName(const std::string& name) {
    if (name == LevelLoadSystem::SceneNameFor(0, {}, 1)) return true;
    return name.size() > 3 && name.starts_with("lvl") &&
           std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

engine::LoadErrors CheckGameScene(const engine::Scene& scene, const std::string& file,
                                  const std::vector<std::string>& sceneNames) {
    engine::LoadErrors errors;
    CheckStartups<EcsStartup>(scene, file, sceneNames, errors);
    CheckStartups<FirtsStartup>(scene, file, sceneNames, errors);
    if (IsLevelSceneName(scene.name()) && FindAll<EcsStartup>(scene).empty())
        errors.push_back({file, "/objects", "level scene \"" + scene.name() +
                                               "\" has no Level object (an EcsStartup): nothing would run in it"});
    return errors;
}

engine::SceneManager::Builder GameSceneBuilder(engine::Content& content) {
    return [&content, build = content.SceneBuilder()](const std::string& name, engine::Scene& scene,
                                                      engine::LoadErrors& errors) {
        if (!build(name, scene, errors)) return false;
        const std::string file = (content.root() / "scenes" / (name + ".json")).string();
        engine::LoadErrors problems = CheckGameScene(scene, file, content.SceneNames());
        errors.insert(errors.end(), problems.begin(), problems.end());
        return problems.empty();
    };
}

}  // namespace client
