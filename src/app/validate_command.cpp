#include "app/validate_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/content_setup.h"
#include "app/registration.h"
#include "app/run.h"
#include "engine/anim/controller_library.h"
#include "engine/anim/state_behaviour.h"
#include "engine/anim/state_behaviour_registry.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_module.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/startup/scene_builder.h"

namespace app {

namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: echo-army validate [--content DIR] [PATH...]   or   echo-army validate CONTENT_DIR\n"
    "Checks scene and template files, animator controllers and clip libraries (default: every one\n"
    "in the content folder, with the project settings and the first scene) as the game loads them,\n"
    "and prints each problem with its file and place. A folder holding project.json is a content\n"
    "folder and is checked whole. Exit status: 0 no problems, 1 problems, 2 a wrong flag.\n";

bool IsIn(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec), f = fs::weakly_canonical(folder, ec);
    auto [end, rest] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return end == f.end();
}

// The files a path names: itself, or the .json files in and below a folder.
std::vector<fs::path> JsonFiles(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return {path};
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(path, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The problem as a load error of `file`; the loaders' messages start with the file already.
engine::LoadError AtFile(const fs::path& file, const std::string& problem) {
    const std::string prefix = file.string() + ": ";
    return {file.string(), "", problem.starts_with(prefix) ? problem.substr(prefix.size()) : problem};
}

// Controllers in the animators folder, clip libraries in its clips/ folder.
void CheckAnimatorFiles(const fs::path& animators, const std::vector<fs::path>& files,
                        engine::LoadErrors& out) {
    for (const fs::path& file : files) {
        std::string error;
        if (IsIn(file, animators / "clips"))
            error = engine::CheckClipLibrary(file);
        else
            error = engine::LoadAnimatorController(file, engine::StateBehaviourRegistry::Global()).error;
        if (!error.empty()) out.push_back(AtFile(file, error));
    }
}

// The project's sections that the engine's modules read at the start of a run.
void CheckProjectSections(const engine::Content& content, engine::LoadErrors& out) {
    const fs::path file = content.root() / "project.json";
    engine::PhysicsSettings physics;
    if (auto error = engine::PhysicsModule::ReadSettings(content.project(), physics))
        out.push_back(AtFile(file, *error));
    engine::NavBuildSettings nav;
    if (auto error = engine::NavModule::ReadSettings(content.project(), nav))
        out.push_back(AtFile(file, *error));
}

// Builds each scene as the game loads it, so that what the game refuses at load is reported here.
// A baked navigation mesh that no longer matches its scene is reported too: the game would build
// the mesh anew at every load.
void CheckScenesAsTheGameLoadsThem(engine::Content& content, const std::vector<std::string>& names,
                                   engine::LoadErrors& out) {
    const engine::SceneManager::Builder build = client::GameSceneBuilder(content);
    engine::NavBuildSettings nav;
    (void)engine::NavModule::ReadSettings(content.project(), nav);  // reported with the project
    for (const std::string& name : names) {
        engine::Scene scene(name, &content.registry());
        scene.BeginBatch();  // nothing in it wakes up; it goes without callbacks
        if (!build(name, scene, out) || scene.file().empty()) continue;
        if (auto problem = engine::NavBakeProblem(scene, scene.file(), nav))
            out.push_back({engine::NavBakeFileOf(scene.file()).string(), "", *problem});
    }
}

// Every check of `paths` in the content folder (all of it when there are none); the exit status.
int Validate(const fs::path& contentDir, const std::vector<fs::path>& paths) {
    engine::Content content(contentDir, &engine::BehaviourRegistry::Global());
    // Everything a scene refers to is looked up inside the folder being checked, wherever the
    // command runs from.
    const fs::path animators = content.root() / "animators";
    if (std::string error; !PrepareLibraries(content, &error)) {
        std::printf("%s\n1 problem\n", error.c_str());
        return 1;
    }
    // Animator files go to their own loader; scenes named (or all of them) are also built.
    const bool everything = paths.empty();
    std::vector<fs::path> sceneAndTemplatePaths, animatorFiles;
    std::vector<std::string> scenes;
    for (const fs::path& p : paths) {
        if (IsIn(p, animators)) {
            for (const fs::path& f : JsonFiles(p)) animatorFiles.push_back(f);
            continue;
        }
        sceneAndTemplatePaths.push_back(p);
        for (const fs::path& f : JsonFiles(p))
            if (IsIn(f, content.root() / "scenes")) scenes.push_back(f.stem().string());
    }
    if (everything) {
        if (std::error_code ec; fs::is_directory(animators, ec)) animatorFiles = JsonFiles(animators);
        scenes = content.SceneNames();
    }
    engine::LoadErrors found;
    if (everything || !sceneAndTemplatePaths.empty()) {
        found = content.Validate(sceneAndTemplatePaths);
        CheckProjectSections(content, found);
    }
    // Settings that could not be read are reported as such, not as a first scene gone missing.
    const std::string projectFile = (content.root() / "project.json").string();
    const bool projectRead = std::none_of(found.begin(), found.end(),
                                          [&](const engine::LoadError& e) { return e.file == projectFile; });
    if (everything && projectRead) content.CheckFirstScene(found);
    CheckAnimatorFiles(animators, animatorFiles, found);
    CheckScenesAsTheGameLoadsThem(content, scenes, found);
    // A broken template or controller shows up once per file that uses it: keep each problem once.
    std::set<std::string> seen;
    engine::LoadErrors problems;
    for (engine::LoadError& e : found)
        if (seen.insert(e.ToString()).second) problems.push_back(std::move(e));
    for (const engine::LoadError& e : problems) std::printf("%s\n", e.ToString().c_str());
    if (!problems.empty()) {
        std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("no problems\n");
    return 0;
}

}  // namespace

int RunValidateCommand(const std::vector<std::string>& args) {
    fs::path contentDir;
    std::vector<fs::path> paths;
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
    RegisterBehaviours(engine::BehaviourRegistry::Global());
    // A folder with project settings is a content folder, named instead of --content: it gets
    // every check of the default run, wherever the command runs from.
    std::vector<fs::path> contentFolders;
    std::erase_if(paths, [&](const fs::path& p) {
        std::error_code ec;
        const bool content = fs::is_regular_file(p / "project.json", ec);
        if (content) contentFolders.push_back(p);
        return content;
    });
    if (contentFolders.empty()) return Validate(contentDir.empty() ? DefaultContentDir() : contentDir, paths);
    std::error_code ec;
    const bool sameFolder = contentDir.empty() || fs::equivalent(contentDir, contentFolders[0], ec);
    if (contentFolders.size() > 1 || !paths.empty() || !sameFolder) {
        std::fprintf(stderr, "echo-army validate: a content folder is checked whole: name one alone (or give "
                             "--content DIR and files in it)\n");
        return 2;
    }
    return Validate(contentFolders[0], {});
}

}  // namespace app
