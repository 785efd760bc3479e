#pragma once
// A system: an init step, a run step, or both. Its fields (the world, filters, injected
// objects) are members that register themselves with the system they belong to, so each is
// declared once and filled by the schedule's injection:
//
//   class CharacterDieSystem : public ecs::System {
//       ecs::WorldRef _world{this};
//       ecs::Filter<ecs::Inc<Character, DieCmd>> _filter{this};
//       ecs::Inject<Config> _config{this};
//       void Run() override;
//   };
#include <vector>

namespace ecs {

class World;

namespace detail {
class Injections;
struct InjectContext {
    World* world = nullptr;
    const Injections* objects = nullptr;
};
}  // namespace detail

class System {
  public:
    System() = default;
    virtual ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual void Init() {}
    virtual void Run() {}
    virtual void Destroy() {}

    // --- Used by self-registering fields and the schedule. ---
    using BindFn = void (*)(void* field, const detail::InjectContext& ctx);
    void RegisterField(void* field, BindFn bind) { fields_.push_back({field, bind}); }
    void BindFields(const detail::InjectContext& ctx) const {
        for (const Field& f : fields_) f.bind(f.field, ctx);
    }

  private:
    struct Field {
        void* field;
        BindFn bind;
    };
    std::vector<Field> fields_;
};

// A system's world field: pointer-like, empty until the schedule injects the world.
class WorldRef {
  public:
    explicit WorldRef(System* owner) { owner->RegisterField(this, &Bind); }

    World* operator->() const { return Checked(); }
    World& operator*() const { return *Checked(); }
    World* get() const { return world_; }
    explicit operator bool() const { return world_ != nullptr; }

  private:
    static void Bind(void* self, const detail::InjectContext& ctx) {
        static_cast<WorldRef*>(self)->world_ = ctx.world;
    }
    World* Checked() const;

    World* world_ = nullptr;
};

}  // namespace ecs
