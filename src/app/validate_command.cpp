#include "app/validate_command.h"

#include <cstdio>
#include <filesystem>

#include "app/registration.h"
#include "app/run.h"
#include "engine/render/render_assets.h"
#include "engine/scene/content.h"

namespace app {

int RunValidateCommand(const std::vector<std::string>& args) {
    std::filesystem::path contentDir;
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size()) {
            contentDir = args[++i];
        } else if (args[i].starts_with("--")) {
            std::fprintf(
                stderr,
                "echo-army validate: unknown flag \"%s\" (usage: validate [--content DIR] [PATH...])\n",
                args[i].c_str());
            return 2;
        } else {
            paths.emplace_back(args[i]);
        }
    }
    engine::BehaviourRegistry& registry = engine::BehaviourRegistry::Global();
    RegisterBehaviours(registry);
    engine::Content content(contentDir.empty() ? DefaultContentDir() : contentDir, &registry);
    if (std::string error; !engine::LoadRenderAssets(content.root(), &error)) {
        std::printf("%s\n1 problem\n", error.c_str());
        return 1;
    }
    engine::LoadErrors problems = content.Validate(paths);
    for (const engine::LoadError& e : problems) std::printf("%s\n", e.ToString().c_str());
    if (!problems.empty()) {
        std::printf("%zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("no problems\n");
    return 0;
}

}  // namespace app
