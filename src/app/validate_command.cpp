#include "app/validate_command.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/registration.h"
#include "app/run.h"
#include "engine/anim/controller_library.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/config_library.h"
#include "game/startup/scene_builder.h"

namespace app {

namespace {
constexpr const char* kUsage =
    "usage: echo-army validate [--content DIR] [PATH...]\n"
    "Checks scene and template files (default: every one in the content folder) as the game loads\n"
    "them, and prints each problem with its file and place. Exit status: 0 no problems, 1 problems,\n"
    "2 a wrong flag.\n";
// The scenes among the files asked for: every scene of the content when none are named.
std::vector<std::string> ScenesToBuild(const engine::Content& content,
                                       const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return content.SceneNames();
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path scenes = fs::weakly_canonical(content.root() / "scenes", ec);
    std::vector<std::string> names;
    for (const fs::path& p : paths) {
        const fs::path at = fs::weakly_canonical(p, ec);
        if (at == scenes) return content.SceneNames();
        if (at.parent_path() == scenes && at.extension() == ".json") names.push_back(at.stem().string());
    }
    return names;
}

// Builds each scene as the game loads it, so that what the game would refuse at load (its startup
// checks) is reported here too. Problems already found are not repeated.
void CheckScenesAsTheGameLoadsThem(engine::Content& content, const engine::BehaviourRegistry& registry,
                                   const std::vector<std::string>& names, engine::LoadErrors& problems) {
    std::set<std::string> seen;
    for (const engine::LoadError& e : problems) seen.insert(e.ToString());
    const auto build = client::GameSceneBuilder(content);
    for (const std::string& name : names) {
        engine::LoadErrors found;
        engine::Scene scene(name, &registry);
        build(name, scene, found);
        scene.Teardown();
        for (engine::LoadError& e : found)
            if (seen.insert(e.ToString()).second) problems.push_back(std::move(e));
    }
}

}  // namespace

int RunValidateCommand(const std::vector<std::string>& args) {
    std::filesystem::path contentDir;
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (args[i] == "--content" && i + 1 < args.size()) {
            contentDir = args[++i];
        } else if (args[i].starts_with("--")) {
            std::fprintf(stderr, "echo-army validate: unknown flag \"%s\"\n%s", args[i].c_str(), kUsage);
            return 2;
        } else {
            paths.emplace_back(args[i]);
        }
    }
    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content content(contentDir.empty() ? DefaultContentDir() : contentDir, &registry);
    // Everything a scene refers to is looked up inside the folder being checked, wherever the
    // command runs from.
    client::ConfigLibrary::SetFolder(content.root());
    engine::ControllerLibrary::Global().SetFolder(content.root() / "animators");
    if (std::string error; !engine::LoadRenderAssets(content.root(), &error)) {
        std::printf("%s\n1 problem\n", error.c_str());
        return 1;
    }
    engine::LoadErrors problems = content.Validate(paths);
    CheckScenesAsTheGameLoadsThem(content, registry, ScenesToBuild(content, paths), problems);
    for (const engine::LoadError& e : problems) std::printf("%s\n", e.ToString().c_str());
    if (!problems.empty()) {
        std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("no problems\n");
    return 0;
}

}  // namespace app
