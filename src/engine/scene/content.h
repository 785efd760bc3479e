#pragma once
// The game's data on disk: content/project.json, scenes in content/scenes/NAME.json and templates in
// content/templates/NAME.json. Templates are compiled once, on first use, and kept for the run.
//
//   Content content(contentDir);                 // registry: BehaviourRegistry::Global()
//   LoadErrors errors;
//   content.LoadProject(errors);                 // layers, execution order, fixed step
//   SceneManager scenes(content.SceneBuilder());
//   const Template* bullet = content.GetTemplate("bullet", errors);
//   LoadErrors problems = content.Validate({});  // every scene and template
//
// A scene file is {"objects": [node, ...]}; a template file is one node. A node:
//
//   {"name": "Hero", "active": true, "layer": "Player" | 8,
//    "position": [0, 0, 0], "rotation": [x, y, z, w] | {"euler": [0, 90, 0]}, "scale": [1, 1, 1],
//    "behaviours": [{"type": "PlayerView", "enabled": true, "periodSpawnBot": 1.0,
//                    "eyeArea": {"ref": "Hero/Eye"}, "playerClonePrefab": {"template": "player_clone"}}],
//    "children": [node, ...]}
//
// or an instance of a template, with its root's name/active/layer/pose optionally replaced, field
// overrides by path inside the instance ("" is its root) and behaviour type, and extra behaviours or
// children added to its root:
//
//   {"template": "enemy_melee", "name": "Orc1", "position": [4, 0, 2],
//    "overrides": {"": {"CharacterView": {"health": 10}}, "Body/Eye": {"active": false}},
//    "behaviours": [...], "children": [...]}
//
// References ({"ref": "A/B"}) are paths of names from the top of their own file (in a template the
// first name is its root's); in a scene they can reach into instances ("Orc1/Body"). Every problem
// names the file and a JSON pointer to the place; a file with any problem yields nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour_registry.h"
#include "engine/scene/load_error.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template.h"

namespace engine {

class Content {
  public:
    explicit Content(std::filesystem::path root, BehaviourRegistry* registry = nullptr);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const std::filesystem::path& root() const { return root_; }
    BehaviourRegistry& registry() const { return *registry_; }

    // Reads project.json and applies its execution order to the registry and its fixed step to Time.
    bool LoadProject(LoadErrors& errors);
    const ProjectSettings& project() const { return project_; }

    // The template of that name, compiled on first use; nullptr (with the problems) when it cannot be.
    const Template* GetTemplate(const std::string& name, LoadErrors& errors);
    // Template files are read again when next used (their files changed). The templates compiled
    // so far stay alive for the content's life: objects built from them may still point at them.
    void ForgetTemplates();
    // A scene file compiled, not built.
    std::unique_ptr<Template> CompileScene(const std::string& name, LoadErrors& errors);
    // Compiles and builds the scene into `scene` (which should have a batch open, as SceneManager does).
    bool BuildScene(const std::string& name, Scene& scene, LoadErrors& errors);
    SceneManager::Builder SceneBuilder();

    // Checks files without building anything: the scene and template files under `paths` (files or
    // folders), or, with none, project.json and every scene and template of the content folder.
    LoadErrors Validate(const std::vector<std::filesystem::path>& paths);
    std::vector<std::string> SceneNames() const;

    // Compiles one file of either kind (by its folder, scenes/ or templates/; else by its shape).
    std::unique_ptr<Template> CompileFile(const std::filesystem::path& file, LoadErrors& errors);
    // Compiles text of either kind (a scene file when it has a list "objects"); `file` names it in
    // the problems. The templates it names come from the content folder.
    std::unique_ptr<Template> CompileText(std::string_view text, const std::string& file, LoadErrors& errors);

    // That project.json names the scene a run starts in, and that the scene exists; false with the
    // problem when not. Reads the settings LoadProject read.
    bool CheckFirstScene(LoadErrors& errors) const;

  private:
    friend class TemplateCompiler;
    struct Entry {
        std::unique_ptr<Template> tmpl;
        bool compiling = false;
        bool failed = false;  // its problems are reported; kept until the session rolls back
    };
    // Compiling a template inside another compile: shares the session so a failure rolls back all.
    const Template* GetTemplateInSession(const std::string& name, LoadErrors& errors,
                                         std::vector<std::string>& added, bool forInstance, bool& cycle);
    // Whether the session already compiled template `name` and found problems in it.
    bool FailedInSession(const std::string& name) const;
    std::unique_ptr<Template> Compile(std::string_view text, bool scene, const std::string& file,
                                      LoadErrors& errors);
    std::filesystem::path TemplatePath(const std::string& name) const;
    std::filesystem::path ScenePath(const std::string& name) const;

    std::filesystem::path root_;
    BehaviourRegistry* registry_;
    ProjectSettings project_;
    std::map<std::string, Entry> templates_;
    std::vector<std::unique_ptr<Template>> retired_;  // ForgetTemplates()
};

}  // namespace engine
