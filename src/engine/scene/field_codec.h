#pragma once
// How a field of a registered behaviour is read from a data file. The engine reads these field types:
//
//   int, float, bool, std::string                     3, 1.5, true, "text"
//   glm::vec2, glm::vec3, glm::vec4                   [x, y], [x, y, z], [x, y, z, w]
//   glm::quat                                         [x, y, z, w] or {"euler": [pitch, yaw, roll]} (degrees)
//   engine::Color                                     [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" /
//   "#rrggbbaa" enums registered with BehaviourRegistry::AddEnum  "WithCountPlayerClone" (by name)
//   engine::LayerMask                                 ["Props", 13] (layer names or numbers) or a bit mask
//   GameObject*, Transform*, T* (T a Behaviour)       {"ref": "Level/Hero"} (path of names in the same
//                                                     file), or null; T* takes the first T on that object
//   const Template*                                   {"template": "player_clone"} or null
//   std::vector<any of these>                         [ ... ]
//
// To read another type, specialise engine::FieldCodec<T> with
//   static void Read(const nlohmann::json& value, T& out, ReadContext& ctx);
// and report problems with ctx.Error("expected ...") (the place is added for you).
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"
#include "engine/core/layer_mask.h"
#include "engine/scene/game_object.h"

namespace engine {

class Template;
struct EnumInfo;

// Sets a reference field (or element `element` of a vector field) of a fresh instance to its target.
using AssignRefFn = void (*)(void* field, int element, GameObject* target);
// Whether a behaviour can be the target of a typed reference (nullptr: any object will do).
using AcceptRefFn = bool (*)(const Behaviour& candidate);

struct RefBinding {
    AssignRefFn assign;
    AcceptRefFn accept;
    const std::type_info* type;  // the referenced type, for messages
};

// What a field reader may ask of the loader. Implemented by the content loader.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    // Reports a problem at the current place (file and JSON pointer are added).
    virtual void Error(std::string_view message) = 0;
    virtual void PushPlace(std::string_view step) = 0;
    virtual void PopPlace() = 0;
    virtual const EnumInfo* FindEnum(std::type_index type) const = 0;
    // The template of that name, loaded on first use; nullptr after reporting why not.
    virtual const Template* FindTemplate(std::string_view name) = 0;
    // Layer number of a name from project settings; -1 when unknown.
    virtual int LayerFromName(std::string_view name) const = 0;
    // Records a reference to resolve once the whole file is built, for the field being read now.
    virtual void AddReference(std::string_view path, RefBinding binding) = 0;

    int element = -1;  // index inside the vector field being read, -1 for a plain field
};

// Names the JSON kind of a value for messages: "a number", "a string"...
std::string DescribeJson(const nlohmann::json& value);

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    const long long* Find(std::string_view valueName) const;
    std::string NamesList() const;  // "None, Fx, Animation"
};

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0,
                  "no data-file reader for this field type: specialise engine::FieldCodec<T>");
};

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& v, int& out, ReadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& v, float& out, ReadContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, bool& out, ReadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, ReadContext& ctx);
};
template <>
struct FieldCodec<glm::vec2> {
    static void Read(const nlohmann::json& v, glm::vec2& out, ReadContext& ctx);
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(const nlohmann::json& v, glm::vec3& out, ReadContext& ctx);
};
template <>
struct FieldCodec<glm::vec4> {
    static void Read(const nlohmann::json& v, glm::vec4& out, ReadContext& ctx);
};
template <>
struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& v, glm::quat& out, ReadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& v, Color& out, ReadContext& ctx);
};
template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& v, LayerMask& out, ReadContext& ctx);
};
template <>
struct FieldCodec<const Template*> {
    static void Read(const nlohmann::json& v, const Template*& out, ReadContext& ctx);
};

namespace detail {
void ReadEnum(const nlohmann::json& v, long long& out, std::type_index type, ReadContext& ctx);
// Reads {"ref": "path"} (recorded for later) or null.
void ReadReference(const nlohmann::json& v, ReadContext& ctx, RefBinding binding);
// The number of items of a list field's value, or -1 after reporting why it is not one.
int ListSize(const nlohmann::json& v, ReadContext& ctx);
const nlohmann::json& ListItem(const nlohmann::json& v, std::size_t i);

template <class P>
P ResolveRef(GameObject* target) {
    using T = std::remove_pointer_t<P>;
    if constexpr (std::is_same_v<T, GameObject>)
        return target;
    else if constexpr (std::is_same_v<T, Transform>)
        return target->transform();
    else
        return target->GetComponent<T>();
}

template <class P>
void AssignRef(void* field, int element, GameObject* target) {
    P value = target ? ResolveRef<P>(target) : nullptr;
    if (element < 0)
        *static_cast<P*>(field) = value;
    else
        (*static_cast<std::vector<P>*>(field))[static_cast<std::size_t>(element)] = value;
}

template <class T>
bool AcceptBehaviour(const Behaviour& b) {
    return dynamic_cast<const T*>(&b) != nullptr;
}
}  // namespace detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& v, E& out, ReadContext& ctx) {
        long long value = static_cast<long long>(out);
        detail::ReadEnum(v, value, typeid(E), ctx);
        out = static_cast<E>(value);
    }
};

// References to objects, transforms and behaviours in the same file.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                                       std::is_base_of_v<Behaviour, T>>> {
    static void Read(const nlohmann::json& v, T*& out, ReadContext& ctx) {
        out = nullptr;
        AcceptRefFn accept = nullptr;
        if constexpr (std::is_base_of_v<Behaviour, T>) accept = &detail::AcceptBehaviour<T>;
        detail::ReadReference(v, ctx, RefBinding{&detail::AssignRef<T*>, accept, &typeid(T)});
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, ReadContext& ctx) {
        const int size = detail::ListSize(v, ctx);
        if (size < 0) return;
        out.assign(static_cast<std::size_t>(size), T{});
        for (std::size_t i = 0; i < out.size(); ++i) {
            ctx.PushPlace(std::to_string(i));
            ctx.element = static_cast<int>(i);
            FieldCodec<T>::Read(detail::ListItem(v, i), out[i], ctx);
            ctx.element = -1;
            ctx.PopPlace();
        }
    }
};

}  // namespace engine
