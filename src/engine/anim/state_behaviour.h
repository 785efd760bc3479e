#pragma once
// Code attached to an animator state: called when the state is entered, on every update while it
// plays (also while it blends in or out), and when it is left. Each animator gets its own instances,
// made from the controller's data by type name, so a behaviour may keep per-character state.
//
//   class Footsteps : public engine::StateBehaviour {
//   public:
//       float volume = 1;
//       void OnStateEnter(engine::AnimatorRuntime& a, const engine::AnimStateInfo& s) override { ... }
//   };
//   engine::StateBehaviourRegistry::Global().Register<Footsteps>("Footsteps",
//       [](Footsteps& f, const nlohmann::json& j) { f.volume = j.value("volume", 1.0f); });
//
//   auto* f = animator.GetBehaviour<Footsteps>();   // first instance of that type, or nullptr
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnimatorRuntime;

struct AnimStateInfo {
    int layer = 0;
    int state = 0;
    float normalizedTime = 0;
};

class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
    virtual void OnStateUpdate(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
    virtual void OnStateExit(AnimatorRuntime& /*animator*/, const AnimStateInfo& /*state*/) {}
};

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
