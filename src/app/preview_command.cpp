/*
 * Builds one level scene without running the game and draws it as a PNG seen from above. Loading
 * and building add their failures to one list instead of stopping, so a broken scene still yields
 * a picture of what could be built. That list, without repeats, goes both under the map and to the
 * standard output, and decides between exit status 0 and 1 once the picture is written. The
 * project has to be loaded before its navigation settings are read and the scene is built.
 */
#include "app/preview_command.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "app/content_setup.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/run.h"
#include "engine/nav/nav_module.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/startup/scene_builder.h"
#include "game/tools/level_map.h"

namespace app {
namespace {
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: echo-army preview SCENE [--out FILE.png] [--size PIXELS] [--content DIR]\n"
    "Draws the level SCENE (a scene's name, or its file in a content folder's scenes/) from above\n"
    "into a PNG (default SCENE.png; 1024 pixels wide): the ground and its navigation mesh, fences,\n"
    "walls and obstacles, props, the hero's start and spawn ring, each enemy with its eye radius and\n"
    "reach, the brutes' attack-fly points, a scale bar and a legend. A scene that fails its load\n"
    "checks is drawn as far as it builds, with the problems listed under the map. Exit status: 0\n"
    "drawn, 1 problems or the file cannot be written, 2 a wrong flag.\n";

constexpr int kMinSize = 128, kMaxSize = 8192;

struct PreviewArgs {
    std::string scene;
    fs::path contentDir;
    std::string out;
    int size = 1024;
};

// 0 to go on, else the exit status (the message printed).
int Parse(const std::vector<std::string>& args, PreviewArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return -1;
        } else if (a == "--out" && hasValue) {
            out.out = args[++i];
        } else if (a == "--content" && hasValue) {
            out.contentDir = args[++i];
        } else if (a == "--size" && hasValue) {
            long long size = 0;
            // Moves on to the value, so args[i] in the message below is already the refused text
            // and not the flag. Both limits are allowed: 128 and 8192 pass, 127 does not.
            if (!ParseInt(args[++i], size) || size < kMinSize || size > kMaxSize) {
                std::fprintf(stderr, "echo-army preview: --size takes pixels from %d to %d, not \"%s\"\n", kMinSize,
                             kMaxSize, args[i].c_str());
                return 2;
            }
            out.size = static_cast<int>(size);
        } else if (a.starts_with("--") || !out.scene.empty()) {
            // Also reached by a second scene name, and by a flag that needs a value but stands
            // last.
            std::fprintf(stderr, "echo-army preview: unexpected \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        } else {
            out.scene = a;
        }
    }
    if (out.scene.empty()) {
        std::fprintf(stderr, "echo-army preview: which scene?\n%s", kUsage);
        return 2;
    }
    // A file in some content's scenes/ folder is that content's scene.
    if (const fs::path file(out.scene); file.extension() == ".json") {
        // Given mods/scenes/lvl3.json, the content folder is mods and the scene lvl3. This waits
        // until all arguments are read, so --content wins wherever it stands.
        if (out.contentDir.empty() && file.parent_path().filename() == "scenes")
            out.contentDir = file.parent_path().parent_path();
        out.scene = file.stem().string();
    }
    // Set after the scene is cut to its name, so that lvl3.json gives lvl3.png in the current
    // folder and not beside the scene file.
    if (out.out.empty()) out.out = out.scene + ".png";
    return 0;
}

}  // namespace

int RunPreviewCommand(const std::vector<std::string>& args) {
    PreviewArgs a;
    if (const int status = Parse(args, a); status != 0) return status < 0 ? 0 : status;
    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content content(a.contentDir.empty() ? DefaultContentDir() : a.contentDir, &registry);
    engine::LoadErrors errors;
    content.LoadProject(errors);
    if (std::string error; !PrepareLibraries(content, &error)) errors.push_back({"", "", error});
    engine::NavBuildSettings nav;
    if (auto error = engine::NavModule::ReadSettings(content.project(), nav))
        errors.push_back({(content.root() / "project.json").string(), "", *error});
    // Built as the game loads it; what fails its checks is still there to draw.
    engine::Scene scene(a.scene, &content.registry());
    scene.BeginBatch();
    client::GameSceneBuilder(content)(a.scene, scene, errors);
    std::vector<std::string> problems;
    // Different steps may report the same problem. The set drops repeats and the vector keeps the
    // order in which they first came up.
    std::set<std::string> seen;
    for (const engine::LoadError& e : errors)
        if (seen.insert(e.ToString()).second) problems.push_back(e.ToString());
    // The problems are gathered before this call because they are drawn into the picture.
    const engine::PixelImage image = client::DrawLevelMap(client::ReadLevelMap(scene, nav), a.size, problems);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (std::string error; !engine::WritePng(a.out, image, &error)) {
        std::fprintf(stderr, "echo-army preview: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s (%dx%d)%s\n", a.scene.c_str(), a.out.c_str(), image.width, image.height,
                problems.empty() ? "" : ", with its problems listed under the map");
    // A drawn picture with problems still ends with 1, so a script can use the command as a check
    // of the scene.
    return problems.empty() ? 0 : 1;
}

}  // namespace app
