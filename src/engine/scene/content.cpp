/*
 * Turns the JSON files under a content root into compiled templates and scenes. Templates are
 * compiled on first use and cached by name; a scene is compiled afresh on each request and belongs
 * to the caller. One outermost request is a session: its `added` list collects the templates
 * cached on the way, so that a failure can take them out again. Validate sends many files down the
 * same path and gathers the errors instead of stopping at the first.
 */
#include "engine/scene/content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/time.h"
#include "engine/scene/internal/template_compiler.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Reads in binary mode, so the text holds the file's bytes with no line ending conversion. `out`
// is untouched if the file cannot be opened.
bool ReadText(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Names become file names: keep them to plain characters so that no name reaches outside its folder.
bool IsPlainName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files.
    if (name.empty() || name.front() == '.') return false;
    // Separators and spaces fail, so "a/b" and "level 1" are both refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Searches subfolders too. A missing folder gives an empty list, not an error.
std::vector<fs::path> JsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes scene lists and error reports come out
    // the same each time.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

// A null registry means the program's global one.
Content::Content(fs::path root, BehaviourRegistry* registry)
    : root_(std::move(root)), registry_(registry ? registry : &BehaviourRegistry::Global()) {}

Content::~Content() = default;

fs::path Content::TemplatePath(const std::string& name) const {
    return root_ / "templates" / (name + ".json");
}
fs::path Content::ScenePath(const std::string& name) const {
    return root_ / "scenes" / (name + ".json");
}

bool Content::LoadProject(LoadErrors& errors) {
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    std::size_t before = errors.size();
    fs::path file = root_ / "project.json";
    if (!project_.Load(file, errors)) return false;
    // Unknown names are reported but do not stop the rest: the known types get their order and the
    // fixed step is still set, although the result is then false.
    for (const std::string& unknown : registry_->SetExecutionOrder(project_.executionOrder()))
        errors.push_back(
            {file.string(), "/executionOrder/" + unknown, "unknown behaviour type \"" + unknown + "\""});
    Time::SetFixedDeltaTime(project_.fixedStep());
    return errors.size() == before;
}

// One step of a session: finds the template in the cache or compiles it, and may be entered again
// for the templates it uses. `forInstance` says the caller needs the finished contents and not
// just a pointer. A null result does not always come with an error: for a missing file, a bad
// name, an earlier failure or a cycle, reporting is left to the caller.
const Template* Content::GetTemplateInSession(const std::string& name, LoadErrors& errors,
                                              std::vector<std::string>& added, bool forInstance,
                                              bool& cycle) {
    cycle = false;
    if (auto it = templates_.find(name); it != templates_.end()) {
        // A second use of a template that failed in this session: what it holds is not whole.
        if (it->second.failed) return nullptr;
        // If A contains an instance of B and B one of A, the second request for A arrives while A
        // is still compiling. Its contents are not there to copy, so this is reported as a cycle.
        if (it->second.compiling && forInstance) {
            cycle = true;
            return nullptr;
        }
        // A reference to a template still compiling (a bullet that fires bullets) is fine: the pointer
        // is stable and the template is whole before anything is instantiated.
        return it->second.tmpl.get();
    }
    if (!IsPlainName(name)) return nullptr;
    fs::path file = TemplatePath(name);
    std::string text;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    if (!ReadText(file, text)) {
        errors.push_back({file.string(), "", "cannot read the file"});
        return nullptr;
    }
    // The entry goes into the cache, marked as compiling, before the compiler runs. Without that,
    // a template that refers to itself would start compiling again without end.
    Entry& entry = templates_[name];
    entry.tmpl = std::make_unique<Template>();
    entry.tmpl->name_ = name;
    entry.tmpl->file_ = file.string();
    entry.compiling = true;
    // Recorded before compiling, so the session can remove the entry even when the compile fails.
    added.push_back(name);
    TemplateCompiler compiler(*this, file.string(), errors, added);
    bool ok = compiler.Compile(text, TemplateCompiler::Kind::Template, *entry.tmpl);
    entry.compiling = false;
    // A failed entry stays until the session ends, so other uses of the name in it do not compile
    // the file and report its errors again.
    entry.failed = !ok;
    return ok ? entry.tmpl.get() : nullptr;
}

// Tells a template that was tried and found broken from one that was never found;
// GetTemplateInSession returns null for both.
bool Content::FailedInSession(const std::string& name) const {
    auto it = templates_.find(name);
    return it != templates_.end() && it->second.failed;
}

void Content::ForgetTemplates() {
    // The templates are moved aside and not destroyed, so pointers handed out earlier stay valid.
    // The next request for a name reads its file again.
    for (auto& [name, entry] : templates_)
        if (entry.tmpl) retired_.push_back(std::move(entry.tmpl));
    templates_.clear();
}

const Template* Content::GetTemplate(const std::string& name, LoadErrors& errors) {
    std::vector<std::string> added;
    bool cycle = false;
    std::size_t before = errors.size();
    const Template* t = GetTemplateInSession(name, errors, added, false, cycle);
    // The silent null results get their message here; a failure that has already explained itself
    // gets no second one.
    if (!t && errors.size() == before)
        errors.push_back({TemplatePath(name).string(), "", "no such template"});
    if (errors.size() != before) {
        // Drops everything this session cached, not just the broken template: others may have been
        // given a pointer to it while it was compiling. The next request then starts from the
        // files.
        for (const std::string& n : added) templates_.erase(n);
        return nullptr;
    }
    return t;
}

// Scenes are not cached, but the templates they use are, and those stay cached after a success.
std::unique_ptr<Template> Content::CompileScene(const std::string& name, LoadErrors& errors) {
    fs::path file = ScenePath(name);
    std::string text;
    std::error_code ec;
    // The name is tested first, so a name that is not plain never leads to a file being opened.
    if (!IsPlainName(name) || !fs::is_regular_file(file, ec) || !ReadText(file, text)) {
        errors.push_back({file.string(), "", "no such scene"});
        return nullptr;
    }
    auto scene = std::make_unique<Template>();
    scene->name_ = name;
    scene->file_ = file.string();
    std::vector<std::string> added;
    TemplateCompiler compiler(*this, file.string(), errors, added);
    if (!compiler.Compile(text, TemplateCompiler::Kind::Scene, *scene)) {
        for (const std::string& n : added) templates_.erase(n);
        return nullptr;
    }
    return scene;
}

// Compiles before touching `scene`, so on failure the scene is left as it was.
bool Content::BuildScene(const std::string& name, Scene& scene, LoadErrors& errors) {
    std::unique_ptr<Template> compiled = CompileScene(name, errors);
    if (!compiled) return false;
    scene.SetFile(ScenePath(name));
    scene.Instantiate(*compiled);
    return true;
}

SceneManager::Builder Content::SceneBuilder() {
    // The builder holds a pointer to this Content, which therefore has to outlive it.
    return [this](const std::string& name, Scene& scene, LoadErrors& errors) {
        return BuildScene(name, scene, errors);
    };
}

std::vector<std::string> Content::SceneNames() const {
    std::vector<std::string> names;
    for (const fs::path& f : JsonFilesIn(root_ / "scenes")) names.push_back(f.stem().string());
    return names;
}

// Picks the route by where the file lies. Files directly in this root's templates or scenes folder
// are compiled by name, templates through the cache; other files are read and compiled on their
// own.
std::unique_ptr<Template> Content::CompileFile(const fs::path& file, LoadErrors& errors) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(file, ec);
    std::string folder = file.parent_path().filename().string();
    // Compares resolved paths, so a relative and an absolute spelling of the root still match.
    bool ours = fs::weakly_canonical(root_, ec) == fs::weakly_canonical(file.parent_path().parent_path(), ec);
    if (ours && folder == "templates") {
        const Template* t = GetTemplate(file.stem().string(), errors);
        if (!t) return nullptr;
        // This template is empty; the compiled one stays in the cache and is reached through
        // GetTemplate.
        return std::make_unique<Template>();  // compiled and cached; the caller only needs success
    }
    if (ours && folder == "scenes") return CompileScene(file.stem().string(), errors);
    std::string text;
    if (!fs::is_regular_file(file, ec) || !ReadText(file, text)) {
        errors.push_back({file.string(), "", "cannot read the file"});
        return nullptr;
    }
    // The folder name decides first. Elsewhere, text containing "objects" in quotes is taken for a
    // scene and anything else for a template.
    TemplateCompiler::Kind kind = folder == "templates" ? TemplateCompiler::Kind::Template
                                  : folder == "scenes"  ? TemplateCompiler::Kind::Scene
                                  : text.find("\"objects\"") != std::string::npos
                                      ? TemplateCompiler::Kind::Scene
                                      : TemplateCompiler::Kind::Template;
    return Compile(text, kind == TemplateCompiler::Kind::Scene, file.string(), errors);
}

// `file` only labels the result and its errors; nothing is read from disk under that name.
std::unique_ptr<Template> Content::CompileText(std::string_view text, const std::string& file,
                                               LoadErrors& errors) {
    return Compile(text, text.find("\"objects\"") != std::string_view::npos, file, errors);
}

// The shared end of CompileFile and CompileText. The result is not cached, though templates it
// uses are, unless the compile fails.
std::unique_ptr<Template> Content::Compile(std::string_view text, bool scene, const std::string& file,
                                           LoadErrors& errors) {
    const TemplateCompiler::Kind kind =
        scene ? TemplateCompiler::Kind::Scene : TemplateCompiler::Kind::Template;
    auto out = std::make_unique<Template>();
    out->file_ = file;
    std::vector<std::string> added;
    TemplateCompiler compiler(*this, file, errors, added);
    if (!compiler.Compile(text, kind, *out)) {
        for (const std::string& n : added) templates_.erase(n);
        return nullptr;
    }
    return out;
}

// Checks that the first scene is named and its file exists, without compiling it. A false result
// always adds one error.
bool Content::CheckFirstScene(LoadErrors& errors) const {
    const std::string file = (root_ / "project.json").string();
    const std::string& first = project_.firstScene();
    std::error_code ec;
    if (first.empty())
        errors.push_back({file, "/firstScene", "missing: the scene a run of the game starts in"});
    else if (!IsPlainName(first) || !fs::is_regular_file(ScenePath(first), ec))
        errors.push_back({file, "/firstScene", "names scene \"" + first + "\", which does not exist"});
    else
        return true;
    return false;
}

LoadErrors Content::Validate(const std::vector<fs::path>& paths) {
    LoadErrors all;
    std::vector<fs::path> files;
    // Layer names and the like come from the project settings, so they are read (and checked) first.
    LoadProject(all);
    // No paths means the whole content folder.
    if (paths.empty()) {
        for (const fs::path& f : JsonFilesIn(root_ / "scenes")) files.push_back(f);
        for (const fs::path& f : JsonFilesIn(root_ / "templates")) files.push_back(f);
    } else {
        std::error_code ec;
        for (const fs::path& p : paths) {
            if (fs::is_directory(p, ec)) {
                for (const fs::path& f : JsonFilesIn(p)) files.push_back(f);
            } else if (fs::is_regular_file(p, ec)) {
                files.push_back(p);
            } else {
                all.push_back({p.string(), "", "no such file or folder"});
            }
        }
    }
    for (const fs::path& f : files) {
        if (f.filename() == "project.json") {
            // This root's project file was already loaded above. One from another root is read
            // into a temporary, so it is checked without replacing the current settings.
            if (fs::weakly_canonical(f.parent_path()) != fs::weakly_canonical(root_)) {
                ProjectSettings check;
                check.Load(f, all);
            }
            continue;
        }
        // The result is dropped; only the errors matter here.
        CompileFile(f, all);
    }
    // A broken template shows up once per file that uses it; keep the first report of each problem.
    std::set<std::string> seen;
    LoadErrors unique;
    // Errors are compared by their full text and keep the order in which they were found.
    for (LoadError& e : all)
        if (seen.insert(e.ToString()).second) unique.push_back(std::move(e));
    return unique;
}

}  // namespace engine
