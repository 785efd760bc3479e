#pragma once
// Turns one JSON file (a scene or a template) into a Template. Used by Content; not a public API.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/field_codec.h"
#include "engine/scene/field_range.h"
#include "engine/scene/load_error.h"
#include "engine/scene/template.h"

namespace engine {

class Content;
struct FieldInfo;

class TemplateCompiler : public ReadContext {
  public:
    enum class Kind { Scene, Template };
    // How deep objects may nest in one file and in the tree it makes with its templates.
    static constexpr int kMaxObjectDepth = 100;

    // `session` collects the templates compiled on the way, so that a failure can drop them all.
    TemplateCompiler(Content& content, std::string file, LoadErrors& errors,
                     std::vector<std::string>& session);

    // Parses and compiles; false when any problem was reported.
    bool Compile(std::string_view text, Kind kind, Template& out);

    void Error(std::string_view message) override;
    void PushPlace(std::string_view step) override;
    void PopPlace() override { places_.pop_back(); }
    const EnumInfo* FindEnum(std::type_index type) const override;
    const Template* FindTemplate(std::string_view name) override;
    int LayerFromName(std::string_view name) const override;
    void AddReference(std::string_view path, RefBinding binding) override;

  private:
    struct Pending {
        int component;
        std::ptrdiff_t offset;
        int element;
        RefBinding binding;
        std::string path;
        std::string place;
    };

    // Where a template's copy starts in the output: its root object and its first component.
    struct Copied {
        int object;
        int component;
    };

    std::string Place() const;
    void Node(const nlohmann::json& node, int parent);
    // A template instance: the template copied in, then its properties, overrides, behaviours and
    // children applied to the copy.
    void Instance(const nlohmann::json& node, int parent);
    // The template an instance names, or null with the problem reported.
    const Template* InstanceTemplate(const nlohmann::json& node, std::string& name);
    Copied CopyTemplate(const Template& t, int parent);
    void Overrides(const nlohmann::json& overrides, const Copied& copied, const std::string& name);
    // One key of an object's overrides: a property of the object or the fields of one of its behaviours.
    void Override(int object, const Copied& copied, const std::string& key, const nlohmann::json& value,
                  const std::string& path, const std::string& name);
    void ObjectProperties(const nlohmann::json& node, Template::Object& o);
    void Behaviours(const nlohmann::json& list, int object);
    void BehaviourNode(const nlohmann::json& node, int object);
    void Fields(const nlohmann::json& fields, int component);
    void Field(int component, const FieldInfo& field, const nlohmann::json& value);
    void Children(const nlohmann::json& list, int parent);
    void CheckDepth();
    template <class T, class B>
    void ReadBounded(const nlohmann::json& value, T& out, const Range<B>& range);
    int FindBelow(int root, std::string_view path) const;
    int FindFromTop(std::string_view path) const;
    void ResolveReferences();

    Content& content_;
    std::string file_;
    LoadErrors& errors_;
    std::vector<std::string>& session_;
    std::vector<std::string> places_;
    Template* out_ = nullptr;
    std::vector<Pending> pending_;
    int component_ = -1;
    std::ptrdiff_t offset_ = 0;
    int depth_ = 0;  // of the object list being read
};

}  // namespace engine
