#pragma once
// The behaviour types that data files can name, with their fields. Each layer registers its own
// (the engine its colliders, animators...; the game its views) before content is loaded:
//
//   void RegisterViews(engine::BehaviourRegistry& r) {
//       r.AddEnum<PlayerCameraFollowOffsetType>("PlayerCameraFollowOffsetType",
//                                               {{"None", PlayerCameraFollowOffsetType::None},
//                                                {"WithCountPlayerClone",
//                                                PlayerCameraFollowOffsetType::WithCountPlayerClone}});
//       r.Add<PlayerView>("PlayerView")
//           .Field("animator", &PlayerView::animator)
//           .Field("periodSpawnBot", &PlayerView::periodSpawnBot, engine::Range(0.05f, 60.0f))
//           .Field("playerClonePrefab", &PlayerView::playerClonePrefab);
//   }
//
// A field's default is whatever a newly constructed T holds (give it a default member initialiser),
// so a file that leaves a field out gets the default. Field types: see field_codec.h. The types
// must be default- and copy-constructible (templates copy a prototype). A field may declare the
// values a file can give it, as a Range (field_range.h) or a check of its own; a value outside
// them is a load error at its place.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/field_range.h"

namespace engine {

struct FieldInfo {
    std::string name;
    // Address of the field in a behaviour of the owning type.
    void* (*address)(Behaviour& b, const void* member);
    void (*read)(void* field, const nlohmann::json& value, ReadContext& ctx);
    // The member pointer, kept type-erased for `address`.
    std::shared_ptr<const void> member;
    // What a value read from a file must satisfy: "" when it does, else why not. Empty: anything.
    std::function<std::string(const void* field)> check;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    int executionOrder = 0;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    std::unique_ptr<Behaviour> (*clone)(const Behaviour& prototype) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    void* FieldAddress(const FieldInfo& f, Behaviour& b) const { return f.address(b, f.member.get()); }
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    // Adds a field by its data-file name. The member may belong to a base class of T.
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        using Member = F C::*;
        FieldInfo f;
        f.name = std::move(name);
        f.member = std::make_shared<const Member>(member);
        f.address = [](Behaviour& b, const void* m) -> void* {
            return &(static_cast<T&>(b).*(*static_cast<const Member*>(m)));
        };
        f.read = [](void* field, const nlohmann::json& v, ReadContext& ctx) {
            FieldCodec<F>::Read(v, *static_cast<F*>(field), ctx);
        };
        info_->fields.push_back(std::move(f));
        return *this;
    }

    // A field whose values in data files must lie in `range` (every component, for a vector).
    template <class F, class C, class B>
    TypeBuilder& Field(std::string name, F C::*member, Range<B> range) {
        Field(std::move(name), member);
        info_->fields.back().check = [range](const void* field) {
            return range.Check(*static_cast<const F*>(field));
        };
        return *this;
    }

    // A field with a check of its own: `check` returns "" for a value it accepts, else why not.
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member, std::string (*check)(const F&)) {
        Field(std::move(name), member);
        info_->fields.back().check = [check](const void* field) {
            return check(*static_cast<const F*>(field));
        };
        return *this;
    }

    TypeInfo& info() { return *info_; }

  private:
    TypeInfo* info_;
};

class BehaviourRegistry {
  public:
    BehaviourRegistry() = default;
    BehaviourRegistry(const BehaviourRegistry&) = delete;
    BehaviourRegistry& operator=(const BehaviourRegistry&) = delete;

    // The registry of the running program; Scene and content use it unless given another.
    static BehaviourRegistry& Global();

    // Registers T under `name` (registering the same type again starts its field list afresh).
    template <class T>
    TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Behaviour, T>, "registered types are behaviours");
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                      "registered behaviours must be default- and copy-constructible");
        TypeInfo& info = Slot(std::move(name), typeid(T));
        info.create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
        info.clone = [](const Behaviour& p) -> std::unique_ptr<Behaviour> {
            return std::make_unique<T>(static_cast<const T&>(p));
        };
        return TypeBuilder<T>(info);
    }

    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        EnumInfo info{std::move(name), {}};
        for (const auto& [n, v] : values) info.values.emplace_back(std::string(n), static_cast<long long>(v));
        enums_[typeid(E)] = std::move(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    // The registered name of a type, or a readable fallback for unregistered ones.
    std::string NameOf(std::type_index type) const;
    std::vector<const TypeInfo*> types() const;

    int ExecutionOrder(std::type_index type) const;
    // Applies project settings' execution order (type name -> order); returns the names that are not
    // registered. Types not listed keep order 0.
    std::vector<std::string> SetExecutionOrder(const std::map<std::string, int>& order);

  private:
    TypeInfo& Slot(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

}  // namespace engine
