/*
 * Keeps one description per behaviour type, reachable by registered name or by C++ type. The list
 * owns the descriptions, and both maps point into it. Registration goes through Slot, which the
 * header's Add calls before setting the create and clone functions. Execution orders are applied
 * afterwards, since they can land only on types already registered.
 */
#include "engine/scene/behaviour_registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

BehaviourRegistry& BehaviourRegistry::Global() {
    static BehaviourRegistry registry;
    return registry;
}

// Each description is its own heap object, so pointers to it stay good as the list grows.
// Registering a type again reuses that object under the new name and empties its fields, which
// makes FieldInfo pointers taken earlier invalid.
TypeInfo& BehaviourRegistry::Slot(std::string name, std::type_index type) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        TypeInfo& info = *it->second;
        byName_.erase(info.name);
        info.name = std::move(name);
        info.fields.clear();
        byName_[info.name] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* BehaviourRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* BehaviourRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* BehaviourRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::string BehaviourRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* t = Find(type)) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Unregistered types show their last name part: "game::PlayerView" gives "PlayerView". The
    // demangled buffer comes from malloc, hence the free.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::vector<const TypeInfo*> BehaviourRegistry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

int BehaviourRegistry::ExecutionOrder(std::type_index type) const {
    const TypeInfo* t = Find(type);
    return t ? t->executionOrder : 0;
}

std::vector<std::string> BehaviourRegistry::SetExecutionOrder(const std::map<std::string, int>& order) {
    std::vector<std::string> unknown;
    // Start from zero, so that a type dropped from the settings loses the order an earlier call
    // gave it.
    for (auto& t : types_) t->executionOrder = 0;
    for (const auto& [name, value] : order) {
        auto it = byName_.find(name);
        if (it == byName_.end())
            unknown.push_back(name);
        else
            it->second->executionOrder = value;
    }
    return unknown;
}

}  // namespace engine
