/*
 * Turns a controller's JSON into an AnimatorController, or into a message that names the source
 * and usually the place at fault. Loading reads the controller's file and the clip library it may
 * name, then hands both documents to one parser, which gathers clip documents by name, then
 * parameters, then layers. That order matters, because layers refer to clips and parameters by
 * name and the parser turns those names into indices as it meets them. Errors travel as exceptions
 * inside the parser and leave as text in the result, with a null controller. A clip library can
 * also be checked by itself, with a throwaway controller as the target.
 */
#include "engine/anim/controller_loader.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/anim/state_behaviour_registry.h"
#include "engine/core/json_text.h"

namespace engine {
namespace {
using nlohmann::json;

// Thrown inside the parser only; turned into the result's message at the top.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `where` is the path to the value inside the document, built up by the callers. A negative speed
// in the third state of the first layer gives "layers[0].states[2].speed: speed must not be
// negative"; the entry points put the source in front of that. Being noreturn, it lets callers
// such as Param end without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError(where + ": " + what);
}

// Returns a reference into `obj`, not a copy, so the document has to outlive the use. Callers also
// rely on it to refuse a value that is no object at all, which the optional lookups let through as
// if the key were absent.
const json& Need(const json& obj, const char* key, const std::string& where) {
    if (!obj.is_object()) Fail(where, "expected an object");
    auto it = obj.find(key);
    if (it == obj.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *it;
}

float Number(const json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    float f = v.get<float>();
    // JSON numbers are read as doubles, so one like 1e39 is valid JSON but becomes infinite as a
    // float. Refusing it here keeps infinities out of the range checks further down, where a test
    // such as `< 0` would let one pass.
    if (!std::isfinite(f)) Fail(where, "number out of range");
    return f;
}

// The fallback stands in for an absent key only. A key that is present with the wrong type, null
// included, is an error, so a mistyped value doesn't quietly turn into the default.
float NumberOr(const json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Number(*it, where + "." + key);
}

bool BoolOr(const json& obj, const char* key, bool fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_boolean()) Fail(where + "." + key, "expected true or false");
    return it->get<bool>();
}

std::string String(const json& v, const std::string& where) {
    // The type test has to come first: get_ref throws json's own type error on a value that isn't
    // a string, and that message would lack the path.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(where, "expected a non-empty string");
    return v.get<std::string>();
}

glm::vec3 Vec3(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]"), Number(v[2], where + "[2]")};
}

// Degrees, applied roll (z) first, then pitch (x), then yaw (y), as scene files give rotations.
glm::quat EulerDegrees(glm::vec3 e) {
    glm::vec3 r = glm::radians(e);
    // In a quaternion product the rightmost factor acts first, so the z turn stands last. Swapping
    // factors changes any pose that turns about more than one axis.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Hands back the reference it was given, so a check can wrap a lookup, as in Array(Need(...)).
const json& Array(const json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "expected an array");
    return v;
}

// Checks the shape of the whole key, so the callers may index elements 1 to 3 afterwards. Equal
// times are accepted: 0, 0.5, 0.5, 1 passes, while 0, 0.5, 0.4 fails at the third key.
float KeyTime(const json& key, float previous, const std::string& where) {
    if (!key.is_array() || key.size() != 4) Fail(where, "expected [time, x, y, z]");
    float t = Number(key[0], where + "[0]");
    if (t < 0 || t > 1) Fail(where + "[0]", "key time must lie in 0..1 (normalised)");
    if (t < previous) Fail(where + "[0]", "key times must not decrease");
    return t;
}

// Fills `c` step by step and leaves it half built when a check throws, so the caller must then
// drop the controller. `c` and `registry` are references and must outlive the parser. It is built
// as an aggregate, so the initialisers at both places that make one follow the order of these
// fields.
struct Parser {
    AnimatorController& c;
    std::string source;
    const StateBehaviourRegistry& registry;
    // Holds copies of the JSON. Entries are parsed only when Clip is asked for them, so a
    // controller takes from a large library just the clips its states name.
    std::map<std::string, std::pair<json, std::string>>
        clipDocs;                          // every clip by name, and where it was read
    std::map<std::string, int> clipIndex;  // clips kept so far

    void Parameters(const json& doc) {
        auto it = doc.find("parameters");
        if (it == doc.end()) return;
        const json& list = Array(*it, "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            const json& p = list[i];
            AnimParameter param;
            std::string name = String(Need(p, "name", where), where + ".name");
            std::string type = String(Need(p, "type", where), where + ".type");
            if (type == "bool") {
                param.type = AnimParamType::Bool;
                param.defaultValue = BoolOr(p, "default", false, where) ? 1 : 0;
            } else if (type == "int") {
                param.type = AnimParamType::Int;
                auto d = p.find("default");
                // The test is on how the number is written: 2 passes, 2.0 is a floating-point
                // value to the JSON library and fails.
                if (d != p.end() && !d->is_number_integer()) Fail(where + ".default", "expected an integer");
                param.defaultValue = d == p.end() ? 0 : d->get<int>();
            } else if (type == "trigger") {
                param.type = AnimParamType::Trigger;
            } else {
                Fail(where + ".type", "expected \"bool\", \"int\" or \"trigger\", got \"" + type + "\"");
            }
            param.name = AnimName::Intern(name);
            // Names must be unique because conditions find a parameter by name and parameterSlot
            // has room for one index per name.
            for (const auto& other : c.parameters)
                if (other.name == param.name)
                    Fail(where + ".name", "parameter \"" + name + "\" is declared twice");
            c.parameters.push_back(param);
        }
    }

    // A controller may hold clips of its own; a clip library is nothing but them.
    void CollectClips(const json& holder, const std::string& where, bool required) {
        auto it = holder.find("clips");
        if (it == holder.end()) {
            if (required) Fail(where + "(top)", "missing \"clips\"");
            return;
        }
        if (!it->is_object()) Fail(where + "clips", "expected an object of clips by name");
        // Assignment replaces an earlier clip of the same name. The library is collected before
        // the controller's own clips, so a controller that defines "run" itself overrides the
        // library's "run". `where` is stored beside the clip so that errors found later still
        // point at the document it came from.
        for (auto& [name, clip] : it->items()) clipDocs[name] = {clip, where};
    }

    // Parts are numbered in the order they are first met, across all clips of the controller, so
    // tracks for the same part in different clips share one index. With "hips" and "head" known, a
    // new "hand" becomes 2.
    int Part(const std::string& name) {
        int i = c.FindPart(name);
        if (i >= 0) return i;
        c.parts.push_back(name);
        return static_cast<int>(c.parts.size()) - 1;
    }

    // Parses a clip on its first use and returns its index in c.clips; later uses get the same
    // index, so two states that name one clip share it. The index is recorded only after the clip
    // has parsed completely.
    int Clip(const std::string& name, const std::string& where) {
        if (auto it = clipIndex.find(name); it != clipIndex.end()) return it->second;
        auto doc = clipDocs.find(name);
        if (doc == clipDocs.end()) Fail(where, "no clip named \"" + name + "\"");
        // For a library clip this reads like "clip library base: clips.run"; for the controller's
        // own the prefix is empty and it is just "clips.run".
        std::string at = doc->second.second + "clips." + name;
        const json& j = doc->second.first;
        if (!j.is_object()) Fail(at, "expected an object");
        AnimClip clip;
        clip.name = name;
        clip.length = NumberOr(j, "length", 1, at);
        if (!(clip.length > 0)) Fail(at + ".length", "a clip must last longer than 0 seconds");
        clip.loop = BoolOr(j, "loop", true, at);
        if (auto v = j.find("rootVelocity"); v != j.end()) clip.rootVelocity = Vec3(*v, at + ".rootVelocity");
        if (auto tracks = j.find("tracks"); tracks != j.end()) {
            if (!tracks->is_object()) Fail(at + ".tracks", "expected an object of tracks by part name");
            for (auto& [part, track] : tracks->items()) Track(clip, part, track, at + ".tracks." + part);
        }
        if (auto events = j.find("events"); events != j.end()) {
            const json& list = Array(*events, at + ".events");
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::string w = at + ".events[" + std::to_string(i) + "]";
                float t = Number(Need(list[i], "time", w), w + ".time");
                if (t < 0 || t > 1) Fail(w + ".time", "event time must lie in 0..1 (normalised)");
                clip.events.push_back(
                    {t, AnimName::Intern(String(Need(list[i], "function", w), w + ".function"))});
            }
            // Events may stand in any order in the file and are put in time order here. The sort
            // is stable so that events with the same time keep their order from the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        c.clips.push_back(std::move(clip));
        int index = static_cast<int>(c.clips.size()) - 1;
        // Uses `name`, since the clip and the name inside it have been moved away by now.
        clipIndex[name] = index;
        return index;
    }

    // The keys of all tracks of a clip lie one after another in two shared arrays, and a track is
    // a first index and a count in each. If the first track has 3 position keys, the second gets
    // firstPosition 3. This holds only while a track's keys are appended in one run, with the
    // start taken before the first of them.
    void Track(AnimClip& clip, const std::string& part, const json& j, const std::string& where) {
        if (!j.is_object()) Fail(where, "expected an object with \"position\" and/or \"rotation\" keys");
        AnimTrack track;
        track.part = Part(part);
        track.firstPosition = static_cast<int>(clip.positionKeys.size());
        track.firstRotation = static_cast<int>(clip.rotationKeys.size());
        float last = 0;
        if (auto p = j.find("position"); p != j.end()) {
            const json& keys = Array(*p, where + ".position");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string w = where + ".position[" + std::to_string(i) + "]";
                last = KeyTime(keys[i], i ? last : 0, w);
                clip.positionKeys.push_back(
                    {last, {Number(keys[i][1], w), Number(keys[i][2], w), Number(keys[i][3], w)}});
            }
            track.positionCount = static_cast<int>(keys.size());
        }
        if (auto r = j.find("rotation"); r != j.end()) {
            const json& keys = Array(*r, where + ".rotation");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string w = where + ".rotation[" + std::to_string(i) + "]";
                // `last` still holds the final position time here, so the first rotation key is
                // compared with 0 instead: each of the two lists starts its own time sequence.
                last = KeyTime(keys[i], i ? last : 0, w);
                glm::vec3 e{Number(keys[i][1], w), Number(keys[i][2], w), Number(keys[i][3], w)};
                glm::quat q = EulerDegrees(e);
                // The arc is worked out from the previous key's rotation to this one. The test is
                // on `i` and not on whether the array is empty, because the array's last entry may
                // belong to the track before; the first key of a track therefore gets an empty
                // arc.
                RotationArc arc = i ? ArcFrom(clip.rotationKeys.back().rotation, q) : RotationArc{};
                clip.rotationKeys.push_back({last, q, arc});
            }
            track.rotationCount = static_cast<int>(keys.size());
        }
        if (track.positionCount == 0 && track.rotationCount == 0)
            Fail(where, "a track needs at least one key");
        clip.tracks.push_back(track);
    }

    // Gives the position in c.parameters, which is what a condition stores. Parameters must have
    // run before, or nothing is found.
    int Param(const std::string& name, const std::string& where) {
        for (int i = 0; i < static_cast<int>(c.parameters.size()); ++i)
            if (c.parameters[i].name.text() == name) return i;
        Fail(where, "no parameter named \"" + name + "\"");
    }

    AnimCondition Condition(const json& j, const std::string& where) {
        AnimCondition cond;
        cond.parameter = Param(String(Need(j, "param", where), where + ".param"), where + ".param");
        AnimParamType type = c.parameters[cond.parameter].type;
        auto intValue = [&](const char* key) {
            const json& v = j.at(key);
            if (!v.is_number_integer()) Fail(where + "." + key, "expected an integer");
            return v.get<int>();
        };
        if (type == AnimParamType::Trigger) {
            // "param" is known to be there, so a size of 1 means there is nothing else. A trigger
            // is tested for being set and has no value to compare with.
            if (j.size() != 1) Fail(where, "a trigger condition names only its parameter");
            cond.op = ConditionOp::Trigger;
        } else if (type == AnimParamType::Bool) {
            auto is = j.find("is");
            if (is == j.end() || !is->is_boolean())
                Fail(where, "a bool condition needs \"is\": true or false");
            // The wanted value is folded into the operator: "is": false becomes IfNot, and
            // cond.value is not used.
            cond.op = is->get<bool>() ? ConditionOp::If : ConditionOp::IfNot;
        } else if (j.contains("equals")) {
            cond.op = ConditionOp::Equals, cond.value = intValue("equals");
        } else if (j.contains("notEqual")) {
            cond.op = ConditionOp::NotEqual, cond.value = intValue("notEqual");
        } else if (j.contains("greater")) {
            cond.op = ConditionOp::Greater, cond.value = intValue("greater");
        } else if (j.contains("less")) {
            cond.op = ConditionOp::Less, cond.value = intValue("less");
        } else {
            Fail(where, "an int condition needs \"equals\", \"notEqual\", \"greater\" or \"less\"");
        }
        return cond;
    }

    // The layer is passed twice: the index for the search, the object for its name in the message.
    // Only states already added to the layer can be found.
    int StateIndex(const AnimLayer& layer, int layerIndex, const std::string& name,
                   const std::string& where) {
        int s = c.FindState(layerIndex, name);
        if (s < 0) Fail(where, "no state named \"" + name + "\" in layer \"" + layer.name + "\"");
        return s;
    }

    // Works in two passes: first all states, then the default state and the transitions. Those
    // refer to states by name, so a transition may lead to a state that stands later in the list.
    void Layer(const json& j, int index) {
        std::string where = "layers[" + std::to_string(index) + "]";
        // The layer goes into the controller before it is filled because FindState looks it up
        // there by index. The reference stays valid since nothing adds another layer until this
        // call ends.
        c.layers.emplace_back();
        AnimLayer& layer = c.layers.back();
        layer.name = j.is_object() && j.contains("name") ? String(j["name"], where + ".name")
                                                         : "layer" + std::to_string(index);
        layer.weight = NumberOr(j, "weight", 1, where);
        if (layer.weight < 0 || layer.weight > 1) Fail(where + ".weight", "weight must lie in 0..1");
        const json& states = Array(Need(j, "states", where), where + ".states");
        if (states.empty()) Fail(where + ".states", "a layer needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string w = where + ".states[" + std::to_string(i) + "]";
            const json& s = states[i];
            AnimState state;
            state.name = String(Need(s, "name", w), w + ".name");
            if (c.FindState(index, state.name) >= 0)
                Fail(w + ".name", "state \"" + state.name + "\" is declared twice");
            if (auto clip = s.find("clip"); clip != s.end())
                state.clip = Clip(String(*clip, w + ".clip"), w + ".clip");
            state.speed = NumberOr(s, "speed", 1, w);
            if (state.speed < 0) Fail(w + ".speed", "speed must not be negative");
            if (auto bs = s.find("behaviours"); bs != s.end()) {
                const json& list = Array(*bs, w + ".behaviours");
                for (std::size_t b = 0; b < list.size(); ++b) {
                    std::string bw = w + ".behaviours[" + std::to_string(b) + "]";
                    std::string type = String(Need(list[b], "type", bw), bw + ".type");
                    if (!registry.Has(type)) Fail(bw + ".type", "unknown state behaviour \"" + type + "\"");
                    // The behaviour made here is dropped at once. Errors from its fields are
                    // caught on the spot to add the path; the handler at the top would report them
                    // without saying which state they belong to.
                    try {
                        (void)registry.Create(type,
                                              list[b]);  // reads the fields now, so bad ones fail the load
                    } catch (const json::exception& e) {
                        Fail(bw, std::string("bad fields: ") + e.what());
                    }
                    // The stored function makes a new behaviour at each call, from the registry it
                    // is then given. It keeps its own copy of the type and fields, because the
                    // JSON document may be gone by then.
                    state.behaviours.push_back(
                        {type, [type, fields = list[b]](const StateBehaviourRegistry& r) {
                             return r.Create(type, fields);
                         }});
                }
            }
            layer.states.push_back(std::move(state));
        }
        // State indices follow the order of the file, so without "defaultState" the first state
        // listed is the default.
        layer.defaultState = 0;
        if (auto d = j.find("defaultState"); d != j.end())
            layer.defaultState =
                StateIndex(layer, index, String(*d, where + ".defaultState"), where + ".defaultState");
        if (auto ts = j.find("transitions"); ts != j.end()) {
            const json& list = Array(*ts, where + ".transitions");
            for (std::size_t i = 0; i < list.size(); ++i)
                Transition(layer, index, list[i], where + ".transitions[" + std::to_string(i) + "]");
        }
    }

    // Checks one transition and files it under its source. All transitions live in
    // layer.transitions; the source state, or the any-state list, holds just their indices, in
    // file order. Indices stay right when the vector grows, which pointers into it would not.
    void Transition(AnimLayer& layer, int layerIndex, const json& j, const std::string& where) {
        AnimTransition t;
        std::string from = String(Need(j, "from", where), where + ".from");
        // The word "any" is tested before the state names and gives -1, the mark that the checks
        // below and the filing at the end go by.
        t.from = from == "any" ? -1 : StateIndex(layer, layerIndex, from, where + ".from");
        t.to = StateIndex(layer, layerIndex, String(Need(j, "to", where), where + ".to"), where + ".to");
        if (auto conds = j.find("when"); conds != j.end()) {
            const json& list = Array(*conds, where + ".when");
            for (std::size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(Condition(list[i], where + ".when[" + std::to_string(i) + "]"));
        }
        if (auto e = j.find("exitTime"); e != j.end()) {
            t.hasExitTime = true;
            t.exitTime = Number(*e, where + ".exitTime");
            // There is no upper limit: an exit time of 2.5 is accepted, as normalised time passes
            // 1 when a clip loops.
            if (t.exitTime < 0) Fail(where + ".exitTime", "exit time must not be negative");
            if (t.from < 0) Fail(where + ".exitTime", "a transition from any state has no exit time");
        }
        t.duration = NumberOr(j, "duration", 0, where);
        if (t.duration < 0) Fail(where + ".duration", "duration must not be negative");
        t.canTransitionToSelf = BoolOr(j, "canTransitionToSelf", false, where);
        // An empty "when" list counts as no condition, so such a transition needs an exit time.
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(where, "a transition needs a condition (\"when\") or an exit time");
        int index = static_cast<int>(layer.transitions.size());
        if (t.from < 0)
            layer.anyState.push_back(index);
        else
            layer.states[t.from].transitions.push_back(index);
        layer.transitions.push_back(std::move(t));
    }
};
}  // namespace

ControllerLoadResult ParseAnimatorController(const json& doc, std::string_view source, const json* library,
                                             const StateBehaviourRegistry& behaviours) {
    // This runs outside the try block, so it tests the types itself and cannot throw on a
    // malformed document. The name serves only for error messages; "(given)" covers a caller that
    // passes a library the document doesn't name.
    std::string libraryName = doc.is_object() && doc.contains("clipLibrary") && doc["clipLibrary"].is_string()
                                  ? doc["clipLibrary"].get<std::string>()
                                  : std::string("(given)");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::filesystem::path(source).stem().string();
    Parser p{*controller, std::string(source), behaviours, {}, {}};
    try {
        if (!doc.is_object()) Fail("(top)", "expected an object");
        if (library) {
            if (!library->is_object()) Fail("clip library", "expected an object");
            p.CollectClips(*library, "clip library " + libraryName + ": ", true);
        }
        // Comes after the library so that the controller's own clips win, and before the layers,
        // whose states look clips up.
        p.CollectClips(doc, "", false);
        p.Parameters(doc);
        const json& layers = Array(Need(doc, "layers", "(top)"), "layers");
        if (layers.empty()) Fail("layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i) p.Layer(layers[i], static_cast<int>(i));
    } catch (const ParseError& e) {
        return {nullptr, std::string(source) + ": " + e.what()};
    } catch (const json::exception& e) {
        return {nullptr, std::string(source) + ": " + e.what()};
    }
    // Maps a name's id to the parameter's index, with -1 for names that are no parameter of this
    // controller: if "run" has id 7 and is declared first, parameterSlot[7] is 0. The table is
    // sized after parsing, when all the parameters' names have been interned, so their ids fit.
    controller->parameterSlot.assign(static_cast<std::size_t>(AnimName::Count()), -1);
    for (int i = 0; i < static_cast<int>(controller->parameters.size()); ++i)
        controller->parameterSlot[controller->parameters[i].name.id()] = i;
    return {std::move(controller), {}};
}

namespace {
bool ReadJson(const std::filesystem::path& file, json& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return false;
    }
    std::stringstream text;
    // The whole text is kept because describing a syntax error needs it again.
    text << in.rdbuf();
    if (auto bad = ParseJson(text.str(), out)) {
        error = file.string() + ": not valid JSON: " + bad->Describe(text.str());
        return false;
    }
    return true;
}
}  // namespace

// Returns an empty string when the library is in order. Unlike loading a controller, it parses
// each clip, also those no state uses, and stops at the first error.
std::string CheckClipLibrary(const std::filesystem::path& file) {
    json library;
    std::string error;
    if (!ReadJson(file, library, error)) return error;
    AnimatorController scratch;
    // The parser needs a registry to be built, but clips never touch it.
    Parser p{scratch, file.string(), StateBehaviourRegistry::Global(), {}, {}};
    try {
        if (!library.is_object()) Fail("(top)", "expected an object");
        p.CollectClips(library, "", true);
        // Clip only reads clipDocs and records its results in clipIndex, so the map can be walked
        // meanwhile.
        for (const auto& [name, clip] : p.clipDocs) p.Clip(name, "clips." + name);
    } catch (const ParseError& e) {
        return file.string() + ": " + e.what();
    } catch (const json::exception& e) {
        return file.string() + ": " + e.what();
    }
    return "";
}

ControllerLoadResult LoadAnimatorController(const std::filesystem::path& file,
                                            const StateBehaviourRegistry& behaviours) {
    json doc;
    std::string error;
    if (!ReadJson(file, doc, error)) return {nullptr, error};
    json library;
    bool hasLibrary = false;
    // A document that is no object skips this block and is refused by the parser, with its usual
    // message.
    if (doc.is_object() && doc.contains("clipLibrary")) {
        const json& name = doc["clipLibrary"];
        if (!name.is_string())
            return {nullptr, file.string() + ": clipLibrary: expected the name of a clip library"};
        // Libraries lie in a "clips" folder beside the controller: for content/animators/hero.json
        // with "clipLibrary": "base" this is content/animators/clips/base.json.
        auto path = file.parent_path() / "clips" / (name.get<std::string>() + ".json");
        // The message names both files, the controller first, since the fault may be a wrong name
        // there as well as a broken library.
        if (!ReadJson(path, library, error)) return {nullptr, file.string() + ": clipLibrary: " + error};
        hasLibrary = true;
    }
    return ParseAnimatorController(doc, file.string(), hasLibrary ? &library : nullptr, behaviours);
}

}  // namespace engine
