/*
 * Keeps state behaviour factories in one process-wide list and finds them by a linear, exact match
 * on the type name; adding a name again swaps its factory in place, so each name has one entry.
 */
#include "engine/anim/state_behaviour_registry.h"

namespace engine {

StateBehaviourRegistry& StateBehaviourRegistry::Global() {
    // Built on the first call, so registrations made during static initialisation find it ready.
    static StateBehaviourRegistry registry;
    return registry;
}

void StateBehaviourRegistry::Add(std::string type, Make make) {
    for (auto& [name, existing] : entries_)
        if (name == type) {
            existing = std::move(make);
            return;
        }
    entries_.emplace_back(std::move(type), std::move(make));
}

bool StateBehaviourRegistry::Has(std::string_view type) const {
    for (const auto& e : entries_)
        if (e.first == type) return true;
    return false;
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::Create(std::string_view type,
                                                               const nlohmann::json& fields) const {
    for (const auto& e : entries_)
        if (e.first == type) return e.second(fields);
    return nullptr;
}

}  // namespace engine
