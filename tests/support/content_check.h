#pragma once
// What must hold for any text given to the scene and template loader; shared by the fuzzer and the
// replay of its corpus in the tests. Returns the broken rule, or "" when all hold.
//
//   engine::Content& content = testing_support::GameContent(app::RegisterBehaviours);
//   std::string broken = testing_support::CheckContentText(content, text);
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/controller_library.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/data/config_library.h"
#include "game/startup/scene_builder.h"

namespace testing_support {

// The game's content folder with every behaviour type the game registers, once per process: what
// a file names (templates, controllers, materials, the config) resolves as in a run.
inline engine::Content& GameContent(void (*registerBehaviours)(engine::BehaviourRegistry&)) {
    static engine::Content* content = [registerBehaviours] {
        auto* registry = new engine::BehaviourRegistry();
        registerBehaviours(*registry);
        auto* c = new engine::Content(std::filesystem::path(ECHO_SOURCE_DIR) / "content", registry);
        engine::LoadErrors errors;
        c->LoadProject(errors);
        std::string error;
        engine::LoadRenderAssets(c->root(), &error);
        client::ConfigLibrary::SetFolder(c->root());
        engine::ControllerLibrary::Global().SetFolder(c->root() / "animators");
        return c;
    }();
    return *content;
}

inline std::string CheckContentText(engine::Content& content, std::string_view text) {
    const std::string file = "input.json";
    engine::LoadErrors errors;
    std::unique_ptr<engine::Template> compiled = content.CompileText(text, file, errors);
    for (const engine::LoadError& e : errors) {
        if (e.file.empty()) return "a problem names no file";
        if (e.message.empty()) return "a problem says nothing";
    }
    if (!compiled) return errors.empty() ? "a refused file gave no reason" : "";
    if (!errors.empty()) return "a file with problems compiled";
    // What compiles builds, and the game's load checks take any scene it makes.
    engine::Scene scene("input", &content.registry());
    scene.BeginBatch();
    scene.Instantiate(*compiled);
    for (const engine::LoadError& e : client::CheckGameScene(scene, "input", content))
        if (e.message.empty()) return "a load check says nothing";
    return "";
}

}  // namespace testing_support
