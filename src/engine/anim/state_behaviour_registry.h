#pragma once
// State behaviours by type name, each with the reader of its fields in a controller's entry. The
// controller loader checks an entry's type and fields with it; every animator makes its own
// instances from it.
//
//   engine::StateBehaviourRegistry::Global().Register<Footsteps>("Footsteps",
//       [](Footsteps& f, const nlohmann::json& j) { f.volume = j.value("volume", 1.0f); });
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/state_behaviour.h"

namespace engine {

class StateBehaviourRegistry {
  public:
    // Reads a behaviour's fields from its controller entry; throws nlohmann::json errors on bad types.
    using Make = std::function<std::unique_ptr<StateBehaviour>(const nlohmann::json& fields)>;

    static StateBehaviourRegistry& Global();

    template <class T>
    void Register(std::string type, std::function<void(T&, const nlohmann::json&)> readFields = {}) {
        Add(std::move(type), [readFields](const nlohmann::json& fields) -> std::unique_ptr<StateBehaviour> {
            auto b = std::make_unique<T>();
            if (readFields) readFields(*b, fields);
            return b;
        });
    }
    void Add(std::string type, Make make);
    bool Has(std::string_view type) const;
    // nullptr for an unknown type.
    std::unique_ptr<StateBehaviour> Create(std::string_view type, const nlohmann::json& fields) const;

  private:
    std::vector<std::pair<std::string, Make>> entries_;
};

}  // namespace engine
