/*
 * Turns JSON text into a Template: flat lists of objects, behaviour prototypes and references
 * between them. Compile parses the text and walks it recursively through Node, Children and
 * Instance, where an instance appends a copy of another template's lists and then applies its own
 * changes. Field readers call back into the compiler for names, errors and references. References
 * wait in pending_ until the whole tree stands, since a path may name an object further down the
 * file. Errors are collected with their place while the walk goes on, and success means that none
 * was added since Compile began.
 */
#include "engine/scene/internal/template_compiler.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/json_text.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"

namespace engine {
namespace {
using nlohmann::json;

// Keeps a step of the JSON pointer for the length of a scope.
class At {
  public:
    At(ReadContext& ctx, std::string_view step) : ctx_(ctx) { ctx_.PushPlace(step); }
    At(ReadContext& ctx, std::size_t index) : ctx_(ctx) { ctx_.PushPlace(std::to_string(index)); }
    ~At() { ctx_.PopPlace(); }
    // A copy would pop the same step a second time and leave every later error with the wrong
    // place.
    At(const At&) = delete;
    At& operator=(const At&) = delete;

  private:
    ReadContext& ctx_;
};

bool OneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Metres from the origin, and a scale: bounds far beyond any level that keep the physics, the
// navigation mesh and the renderer in finite numbers.
constexpr Range<float> kPositionRange{-1e5f, 1e5f};
// The range is open to negative scales, so mirrored objects pass.
constexpr Range<float> kScaleRange{-1e4f, 1e4f};

// Keys outside these lists are reported, which catches misspellings. "template" is missing here
// because Node hands any object with that key to Instance before it checks this list.
const std::initializer_list<const char*> kPlainKeys = {"name",     "active", "layer",      "position",
                                                       "rotation", "scale",  "behaviours", "children"};
const std::initializer_list<const char*> kInstanceKeys = {"template",   "name",     "active", "layer",
                                                          "position",   "rotation", "scale",  "overrides",
                                                          "behaviours", "children"};

}  // namespace

// Keeps references to the content, the error list and the session, so all three must outlive the
// compiler. The error list may already hold entries from other files, which is why the methods
// compare its size before and after instead of testing whether it is empty.
TemplateCompiler::TemplateCompiler(Content& content, std::string file, LoadErrors& errors,
                                   std::vector<std::string>& session)
    : content_(content), file_(std::move(file)), errors_(errors), session_(session) {}

// Joins the open steps into a JSON pointer: the steps "objects", "2", "name" give
// "/objects/2/name". With no step open it gives "/", so that an error about the whole file still
// shows a place.
std::string TemplateCompiler::Place() const {
    std::string p;
    for (const std::string& s : places_) p += "/" + s;
    return p.empty() ? "/" : p;
}

// Every push needs one matching pop, normally through At. The override path "Body/Head" is stored
// as "Body~1Head", and "a~b" as "a~0b".
void TemplateCompiler::PushPlace(std::string_view step) {
    // JSON pointer escapes, so that a key holding a path stays one step.
    std::string escaped;
    for (char c : step) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    places_.push_back(std::move(escaped));
}

void TemplateCompiler::Error(std::string_view message) {
    errors_.push_back({file_, Place(), std::string(message)});
}

const EnumInfo* TemplateCompiler::FindEnum(std::type_index type) const {
    return content_.registry().FindEnum(type);
}

int TemplateCompiler::LayerFromName(std::string_view name) const {
    return content_.project().LayerFromName(name);
}

// Looks up a template that a field names, as opposed to one that is instantiated here. If the
// lookup added no error and the name has not failed earlier in this session, the template does not
// exist; otherwise its own problems are already in the list and this error only points to them.
const Template* TemplateCompiler::FindTemplate(std::string_view name) {
    bool cycle = false;
    std::size_t before = errors_.size();
    const Template* t = content_.GetTemplateInSession(std::string(name), errors_, session_, false, cycle);
    if (!t && errors_.size() == before && !content_.FailedInSession(std::string(name)))
        Error("no template \"" + std::string(name) + "\"");
    else if (!t)
        Error("template \"" + std::string(name) + "\" has problems (listed with its file)");
    return t;
}

// Called while Field reads a value, so component_, offset_ and element describe the field being
// read. The place is saved as text because places_ has moved on by the time ResolveReferences may
// need to report it.
void TemplateCompiler::AddReference(std::string_view path, RefBinding binding) {
    pending_.push_back({component_, offset_, element, binding, std::string(path), Place()});
}

// Fills `out` as it goes, so after a false return `out` may hold part of a tree and must not be
// used. Errors from templates compiled on the way land in the same list and make this compile fail
// too.
bool TemplateCompiler::Compile(std::string_view text, Kind kind, Template& out) {
    out_ = &out;
    std::size_t before = errors_.size();
    json doc;
    if (auto bad = ParseJson(text, doc)) {
        // Text that does not parse has no JSON pointer yet, so the place is a line and column
        // instead.
        errors_.push_back({file_, LineAndColumn(text, bad->byte), "bad JSON: " + bad->message});
        return false;
    }
    if (kind == Kind::Scene) {
        if (!doc.is_object() || !doc.contains("objects")) {
            Error("a scene file is an object with a list \"objects\"");
            return false;
        }
        // Unknown keys are reported without stopping, so the errors inside "objects" come out in
        // the same run.
        for (auto& [key, value] : doc.items())
            if (key != "objects") {
                At at(*this, key);
                Error("unknown key \"" + key + "\" in a scene file");
            }
        At at(*this, "objects");
        Children(doc["objects"], -1);
    } else {
        Node(doc, -1);
        if (out.objects_.empty() && errors_.size() == before) Error("a template needs a root object");
    }
    // Runs only on a tree without errors. Every At of the walk has closed by now, so a depth error
    // is placed at "/".
    if (errors_.size() == before) CheckDepth();
    // Runs even after other errors, so that bad reference paths are listed in the same run. It has
    // to come after the walk, when all objects and components exist.
    ResolveReferences();
    return errors_.size() == before;
}

// Serves the top list of a scene (parent -1) as well as the "children" of an object. An empty list
// is valid and adds nothing.
void TemplateCompiler::Children(const json& list, int parent) {
    if (!list.is_array()) {
        Error("expected a list of objects, got " + DescribeJson(list));
        return;
    }
    // Objects nest by recursion here, so a file nested absurdly deep would overflow the stack.
    if (depth_ == kMaxObjectDepth) {
        Error("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return;
    }
    // Counts open lists on the current path, not objects in total: siblings share a level, and the
    // decrement below restores the count for the caller.
    ++depth_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        At at(*this, i);
        Node(list[i], parent);
    }
    --depth_;
}

// Computes each depth from its parent's in a single pass, which works because parents stand before
// their children in objects_. A root has depth 1, so a template three levels deep placed under a
// root object reaches 1 + 3 = 4. Stops at the first object that is too deep, since its descendants
// would repeat the error.
void TemplateCompiler::CheckDepth() {
    // Template instances bring their own depth along; the tree as built must stay within bounds too.
    std::vector<int> depth(out_->objects_.size(), 1);
    for (std::size_t i = 0; i < depth.size(); ++i) {
        const int parent = out_->objects_[i].parent;
        if (parent >= 0) depth[i] = depth[static_cast<std::size_t>(parent)] + 1;
        if (depth[i] > kMaxObjectDepth) {
            Error("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (\"" +
                  out_->objects_[i].name + "\" and its templates)");
            return;
        }
    }
}

// Reads into a copy and assigns it only when both the read and the range check pass, so a bad
// value leaves `out` as it was. An instance with a position of 2e5 reports the error and keeps the
// template's position.
template <class T, class B>
void TemplateCompiler::ReadBounded(const json& value, T& out, const Range<B>& range) {
    const std::size_t before = errors_.size();
    T read = out;
    FieldCodec<T>::Read(value, read, *this);
    if (errors_.size() != before) return;
    if (std::string why = range.Check(read); !why.empty())
        Error(why);
    else
        out = read;
}

// Applies only the keys that are present, so the same code fills a new object from its defaults
// and changes a copied one in place. It never adds objects, so the reference `o` into objects_
// stays valid throughout.
void TemplateCompiler::ObjectProperties(const json& node, Template::Object& o) {
    if (auto it = node.find("name"); it != node.end()) {
        At at(*this, "name");
        FieldCodec<std::string>::Read(*it, o.name, *this);
        // '/' separates the steps of a path, so an object with one in its name could never be
        // found by FindBelow or FindFromTop.
        if (o.name.find('/') != std::string::npos) Error("an object name cannot contain '/'");
    }
    if (auto it = node.find("active"); it != node.end()) {
        At at(*this, "active");
        FieldCodec<bool>::Read(*it, o.active, *this);
    }
    if (auto it = node.find("layer"); it != node.end()) {
        At at(*this, "layer");
        if (it->is_string()) {
            int layer = LayerFromName(it->get_ref<const std::string&>());
            if (layer < 0)
                Error("unknown layer \"" + it->get<std::string>() + "\"");
            else
                o.layer = layer;
        } else {
            // Starts from the current layer rather than 0, and o.layer is written only once the
            // number is known to be in range.
            int layer = o.layer;
            FieldCodec<int>::Read(*it, layer, *this);
            if (layer < 0 || layer >= kLayerCount)
                Error("layer " + std::to_string(layer) + " is outside 0-31");
            else
                o.layer = layer;
        }
    }
    if (auto it = node.find("position"); it != node.end()) {
        At at(*this, "position");
        ReadBounded(*it, o.position, kPositionRange);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        At at(*this, "rotation");
        FieldCodec<glm::quat>::Read(*it, o.rotation, *this);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        At at(*this, "scale");
        ReadBounded(*it, o.scale, kScaleRange);
    }
}

// Adds the object before its behaviours and children, which gives the order that CheckDepth and
// FindBelow rely on: parents first. A root with children A and B, where A has a child C, is stored
// as root, A, C, B with parents -1, 0, 1, 0.
void TemplateCompiler::Node(const json& node, int parent) {
    if (!node.is_object()) {
        Error("expected an object, got " + DescribeJson(node));
        return;
    }
    if (node.contains("template")) {
        Instance(node, parent);
        return;
    }
    for (auto& [key, value] : node.items())
        if (!OneOf(key, kPlainKeys)) {
            At at(*this, key);
            Error("unknown key \"" + key + "\"" +
                  (key == "overrides" ? " (overrides belong to template instances)" : ""));
        }
    Template::Object o;
    // The name an object gets when the file sets none.
    o.name = "GameObject";
    o.parent = parent;
    ObjectProperties(node, o);
    // An index is kept, not a reference, because the children add to objects_ and may move its
    // storage.
    int index = static_cast<int>(out_->objects_.size());
    out_->objects_.push_back(std::move(o));
    if (auto it = node.find("behaviours"); it != node.end()) {
        At at(*this, "behaviours");
        Behaviours(*it, index);
    }
    if (auto it = node.find("children"); it != node.end()) {
        At at(*this, "children");
        Children(*it, index);
    }
}

// The order of steps matters. Overrides are applied before the instance's own behaviours and
// children are added, so their paths and types can match only what came with the template. An
// unknown or broken template adds nothing, and the keys that depend on it are skipped.
void TemplateCompiler::Instance(const json& node, int parent) {
    for (auto& [key, value] : node.items())
        if (!OneOf(key, kInstanceKeys)) {
            At at(*this, key);
            Error("unknown key \"" + key + "\" in a template instance");
        }
    std::string name;
    const Template* t = InstanceTemplate(node, name);
    if (!t) return;
    const Copied copied = CopyTemplate(*t, parent);
    // copied.object is the template's root, because the root is the first object stored. Keys
    // given on the instance therefore change that root and leave the others as the template has
    // them.
    ObjectProperties(node, out_->objects_[static_cast<std::size_t>(copied.object)]);
    if (auto it = node.find("overrides"); it != node.end()) {
        At at(*this, "overrides");
        Overrides(*it, copied, name);
    }
    if (auto it = node.find("behaviours"); it != node.end()) {
        At at(*this, "behaviours");
        Behaviours(*it, copied.object);
    }
    if (auto it = node.find("children"); it != node.end()) {
        At at(*this, "children");
        Children(*it, copied.object);
    }
}

// Returns nullptr after reporting one error that fits the cause: a template that contains itself,
// one that does not exist, or one whose own errors are listed already. `name` is set whenever the
// value is a string, for the messages of Overrides.
const Template* TemplateCompiler::InstanceTemplate(const json& node, std::string& name) {
    const json& nameValue = node["template"];
    if (!nameValue.is_string()) {
        At at(*this, "template");
        Error("expected a template name, got " + DescribeJson(nameValue));
        return nullptr;
    }
    name = nameValue.get<std::string>();
    bool cycle = false;
    std::size_t before = errors_.size();
    const Template* t = content_.GetTemplateInSession(name, errors_, session_, true, cycle);
    if (t) return t;
    At at(*this, "template");
    if (cycle)
        Error("template \"" + name + "\" contains itself (a cycle of templates)");
    else if (errors_.size() == before && !content_.FailedInSession(name))
        Error("no template \"" + name + "\"");
    else
        Error("template \"" + name + "\" has problems (listed with its file)");
    return nullptr;
}

// Appends the template's lists and shifts its indices by the sizes the output had before. With 5
// objects present, a template object with parent 0 gets parent 5, and the template's root, whose
// parent is -1, goes under `parent`. Returns both starting indices.
TemplateCompiler::Copied TemplateCompiler::CopyTemplate(const Template& t, int parent) {
    // Must be taken before anything is appended, as every shift below is measured from these
    // sizes.
    const Copied at{static_cast<int>(out_->objects_.size()), static_cast<int>(out_->components_.size())};
    for (const Template::Object& o : t.objects_) {
        Template::Object copy = o;
        copy.parent = o.parent < 0 ? parent : o.parent + at.object;
        out_->objects_.push_back(std::move(copy));
    }
    // Each prototype is cloned, so overrides change this copy and leave the shared template alone.
    for (const Template::Component& c : t.components_)
        out_->components_.push_back({c.object + at.object, c.type, c.type->clone(*c.prototype)});
    // These references were resolved when their own template was compiled, so they need only the
    // shift and never enter pending_.
    for (Template::Reference r : t.references_) {
        r.component += at.component;
        r.target += at.object;
        out_->references_.push_back(r);
    }
    return at;
}

// Each key is a path below the instance's root, without the root's own name; the empty path means
// the root itself. A bad entry is reported and the remaining ones are still applied.
void TemplateCompiler::Overrides(const json& overrides, const Copied& copied, const std::string& name) {
    if (!overrides.is_object()) {
        Error("expected an object of paths, got " + DescribeJson(overrides));
        return;
    }
    for (auto& [path, body] : overrides.items()) {
        At atPath(*this, path);
        const int object = FindBelow(copied.object, path);
        if (object < 0) {
            Error("no object \"" + path + "\" in template \"" + name + "\"");
            continue;
        }
        if (!body.is_object()) {
            Error("expected an object of behaviour types, got " + DescribeJson(body));
            continue;
        }
        for (auto& [key, value] : body.items()) {
            At atKey(*this, key);
            Override(object, copied, key, value, path, name);
        }
    }
}

// Handles one key of an override: a property of the object, or the name of a behaviour type whose
// fields are to change. It changes what the template has and never adds a behaviour.
void TemplateCompiler::Override(int object, const Copied& copied, const std::string& key, const json& value,
                                const std::string& path, const std::string& name) {
    auto& target = out_->objects_[static_cast<std::size_t>(object)];
    if (key == "active") {
        FieldCodec<bool>::Read(value, target.active, *this);
        return;
    }
    if (key == "layer" || key == "name" || key == "position" || key == "rotation" || key == "scale") {
        // ObjectProperties names the key in the place itself.
        json one = json::object({{key, value}});
        // The caller's At has already pushed this key. It is taken off so that the place does not
        // show it twice, and pushed again afterwards because that At will still pop it.
        PopPlace();
        ObjectProperties(one, target);
        PushPlace(key);
        return;
    }
    const TypeInfo* type = content_.registry().Find(key);
    if (!type) {
        Error("unknown behaviour type \"" + key + "\"");
        return;
    }
    // Takes the first component of that type on the object, so with two of the same type only the
    // earlier one can be overridden. The search starts at the instance's first component, as
    // earlier ones belong to other objects.
    int component = -1;
    for (int c = copied.component; c < static_cast<int>(out_->components_.size()); ++c)
        if (out_->components_[static_cast<std::size_t>(c)].object == object &&
            out_->components_[static_cast<std::size_t>(c)].type == type) {
            component = c;
            break;
        }
    if (component < 0) {
        Error("object \"" + path + "\" of template \"" + name + "\" has no " + key);
        return;
    }
    if (!value.is_object()) {
        Error("expected an object of fields, got " + DescribeJson(value));
        return;
    }
    Fields(value, component);
}

void TemplateCompiler::Behaviours(const json& list, int object) {
    if (!list.is_array()) {
        Error("expected a list of behaviours, got " + DescribeJson(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        At at(*this, i);
        BehaviourNode(list[i], object);
    }
}

// Creates the prototype first and then lets Fields set what the file names, so fields left out
// keep the values that the type's create function gives them.
void TemplateCompiler::BehaviourNode(const json& node, int object) {
    if (!node.is_object()) {
        Error("expected a behaviour object, got " + DescribeJson(node));
        return;
    }
    auto typeIt = node.find("type");
    if (typeIt == node.end() || !typeIt->is_string()) {
        Error("a behaviour needs a \"type\" name");
        return;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = content_.registry().Find(typeName);
    if (!type) {
        At at(*this, "type");
        Error("unknown behaviour type \"" + typeName + "\"");
        return;
    }
    int component = static_cast<int>(out_->components_.size());
    out_->components_.push_back({object, type, type->create()});
    Fields(node, component);
}

// Serves new behaviours and overrides alike. An unknown field is reported and the remaining ones
// are still read.
void TemplateCompiler::Fields(const json& fields, int component) {
    const Template::Component& c = out_->components_[static_cast<std::size_t>(component)];
    for (auto& [key, value] : fields.items()) {
        // BehaviourNode has already used "type" to pick the class, so it is not looked up as a
        // field.
        if (key == "type") continue;
        // "enabled" is a property of every Behaviour and goes through its setter instead of the
        // type's field table.
        if (key == "enabled") {
            At at(*this, key);
            bool enabled = c.prototype->enabled();
            FieldCodec<bool>::Read(value, enabled, *this);
            c.prototype->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* f = c.type->FindField(key);
        if (!f) {
            At at(*this, key);
            Error("unknown field \"" + key + "\" of " + c.type->name);
            continue;
        }
        Field(component, *f, value);
    }
}

// Reads one value straight into the prototype, with the state that AddReference needs set up
// beforehand.
void TemplateCompiler::Field(int component, const FieldInfo& field, const json& value) {
    At at(*this, field.name);
    const Template::Component& c = out_->components_[static_cast<std::size_t>(component)];
    Behaviour& b = *c.prototype;
    void* address = c.type->FieldAddress(field, b);
    // Measured from the Behaviour base, so the same offset finds the field in any clone of this
    // prototype, wherever it lies in memory.
    std::ptrdiff_t offset = static_cast<char*>(address) - reinterpret_cast<char*>(&b);
    // An override replaces the references the field had.
    std::erase_if(out_->references_, [&](const Template::Reference& r) {
        return r.component == component && r.offset == offset;
    });
    std::erase_if(pending_, [&](const Pending& p) { return p.component == component && p.offset == offset; });
    component_ = component;
    offset_ = offset;
    // Reset for each field, so that an index left by the previous one is not recorded with this
    // field's references.
    element = -1;
    const std::size_t before = errors_.size();
    field.read(address, value, *this);
    // Checks the stored value only if reading it added no error, so one bad value does not yield
    // two messages.
    if (field.check && errors_.size() == before)
        if (std::string why = field.check(address); !why.empty()) Error(why);
}

// Walks one name per step and returns the object's index, or -1. Children always stand after their
// parent, so each search starts at at + 1. Among siblings of the same name the first is taken,
// without going back to try the others. An empty path returns `root`.
int TemplateCompiler::FindBelow(int root, std::string_view path) const {
    int at = root;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        int next = -1;
        for (int i = at + 1; i < static_cast<int>(out_->objects_.size()); ++i)
            if (out_->objects_[static_cast<std::size_t>(i)].parent == at &&
                out_->objects_[static_cast<std::size_t>(i)].name == step) {
                next = i;
                break;
            }
        if (next < 0) return -1;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// The first step must name a root of this file, and FindBelow takes the rest: "Door/Handle" looks
// for the root Door and then its child Handle. Reference paths thus start from the top, wherever
// the field that holds them stands.
int TemplateCompiler::FindFromTop(std::string_view path) const {
    if (path.empty()) return -1;
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (int i = 0; i < static_cast<int>(out_->objects_.size()); ++i)
        if (out_->objects_[static_cast<std::size_t>(i)].parent < 0 &&
            out_->objects_[static_cast<std::size_t>(i)].name == first)
            return FindBelow(i, rest);
    return -1;
}

// Turns each saved path into an object index. Errors use the saved place, since the walk that
// produced it is over.
void TemplateCompiler::ResolveReferences() {
    for (const Pending& p : pending_) {
        int target = FindFromTop(p.path);
        std::string typeName = content_.registry().NameOf(*p.binding.type);
        if (target < 0) {
            errors_.push_back(
                {file_, p.place, "no object at \"" + p.path + "\" for a " + typeName + " reference"});
            continue;
        }
        // A binding without `accept` takes any object. With one, the target must carry at least
        // one component that it accepts.
        if (p.binding.accept) {
            bool found = false;
            for (const Template::Component& c : out_->components_)
                if (c.object == target && p.binding.accept(*c.prototype)) found = true;
            if (!found) {
                errors_.push_back({file_, p.place, "object \"" + p.path + "\" has no " + typeName});
                continue;
            }
        }
        out_->references_.push_back({p.component, p.offset, p.element, p.binding.assign, target});
    }
    pending_.clear();
}

}  // namespace engine
