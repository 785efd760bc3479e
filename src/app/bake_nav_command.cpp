/*
 * Checks the flags, reads the project's navigation settings and points the shared config,
 * controller and render-asset libraries at the content folder, then builds each scene in turn and
 * turns its navigation geometry into a file. A project or asset problem ends the run before the
 * first scene, while a scene that fails leaves the others to be baked and only changes the exit
 * status. Content problems go to standard output, a wrong flag to standard error.
 */
#include "app/bake_nav_command.h"

#include <cstdio>
#include <filesystem>

#include "app/registration.h"
#include "app/run.h"
#include "engine/anim/controller_library.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_module.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/config_library.h"

namespace app {

namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: echo-army bake-nav [--content DIR]\n"
    "Bakes the navigation mesh of every scene of the content folder into scenes/NAME.nav, so that\n"
    "levels load without building it. Run it after changing a scene's ground, obstacles or the\n"
    "project's navigation settings (validate reports a baked mesh that no longer matches).\n"
    "Exit status: 0 done, 1 a scene could not be baked, 2 a wrong flag.\n";

// One scene: its file baked, or removed when the scene has no navigation geometry. False on a problem.
bool BakeScene(engine::Content& content, const std::string& name, const engine::NavBuildSettings& settings) {
    engine::Scene scene(name, &content.registry());
    scene.BeginBatch();  // nothing in it wakes up; it goes without callbacks
    engine::LoadErrors errors;
    if (!content.BuildScene(name, scene, errors)) {
        for (const engine::LoadError& e : errors) std::printf("%s\n", e.ToString().c_str());
        return false;
    }
    const fs::path file = engine::NavBakeFileOf(scene.file());
    const engine::NavInput in = engine::NavInputOfScene(scene, settings);
    std::error_code ec;
    if (in.geometry.triangleCount() == 0) {
        // remove returns true only when it deleted a file, so a scene that never had a bake prints
        // nothing and still counts as done.
        if (fs::remove(file, ec)) std::printf("%s: removed (the scene has no navigation geometry)\n", file.string().c_str());
        return true;
    }
    std::string error;
    std::optional<engine::NavBake> bake = engine::BakeNavMesh(in, &error);
    if (!bake) {
        std::printf("%s: %s\n", scene.file().string().c_str(), error.c_str());
        return false;
    }
    if (!engine::WriteNavBake(file, *bake, &error)) {
        std::printf("%s\n", error.c_str());
        return false;
    }
    std::printf("%s: %d polygons, %zu bytes\n", file.string().c_str(), bake->polygons, bake->tile.size());
    return true;
}

}  // namespace

// The loop starts at index 0, so args must hold only what follows the command's own name.
int RunBakeNavCommand(const std::vector<std::string>& args) {
    fs::path contentDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (args[i] == "--content" && i + 1 < args.size()) {
            // The extra step takes the folder so that the loop does not read it as a flag. With
            // "--content" as the last argument, i + 1 equals the size, this branch is skipped and
            // the run ends with 2. A repeated flag overrides the earlier one.
            contentDir = args[++i];
        } else {
            std::fprintf(stderr, "echo-army bake-nav: unknown argument \"%s\"\n%s", args[i].c_str(), kUsage);
            return 2;
        }
    }
    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content content(contentDir.empty() ? DefaultContentDir() : contentDir, &registry);
    engine::LoadErrors errors;
    engine::NavBuildSettings settings;
    // The settings are read only from a project that loaded. Their error joins the same list, so
    // the one check below covers both steps.
    if (content.LoadProject(errors)) {
        if (auto error = engine::NavModule::ReadSettings(content.project(), settings))
            errors.push_back({(content.root() / "project.json").string(), "", *error});
    }
    if (!errors.empty()) {
        for (const engine::LoadError& e : errors) std::printf("%s\n", e.ToString().c_str());
        return 1;
    }
    // Scenes refer to the content's meshes, clips and config as they build.
    client::ConfigLibrary::SetFolder(content.root());
    engine::ControllerLibrary::Global().SetFolder(content.root() / "animators");
    if (std::string error; !engine::LoadRenderAssets(content.root(), &error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    // BakeScene stands left of && so that it runs even after a failure: if the second of three
    // scenes fails, the third is still baked and ok stays false.
    for (const std::string& name : content.SceneNames()) ok = BakeScene(content, name, settings) && ok;
    return ok ? 0 : 1;
}

}  // namespace app
