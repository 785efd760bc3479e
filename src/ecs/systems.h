#pragma once
// The schedule: systems and one-frame removal points in one fixed order.
//
// Init() injects every system's fields first, then calls the init steps in order. Run() is one
// pass: every run step in order, a removal point being a run step of its own. Nothing here
// catches: an exception thrown by a system ends that pass at that system (filter walks give
// their locks back on the way out) and the next Run() starts again from the first entry.
#include <memory>
#include <vector>

#include "ecs/filter.h"
#include "ecs/inject.h"
#include "ecs/observer.h"
#include "ecs/system.h"
#include "ecs/world.h"

namespace ecs {

namespace detail {

// Removes every T from every entity that has it; entities left without components go too.
template <class T>
class OneFrameSystem final : public System {
  public:
    void Run() override {
        World& world = *_world;
        while (!_filter.IsEmpty())
            world.DelComponent<T>(_filter.GetEntity(_filter.GetEntitiesCount() - 1).id);
    }

  private:
    WorldRef _world{this};
    Filter<Inc<T>, Exc<>> _filter{this};
};

}  // namespace detail

class Systems {
  public:
    explicit Systems(World& world) : world_(&world) {}
    ~Systems();
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    Systems& Add(std::unique_ptr<System> system);
    // A removal point for T at the current end of the schedule.
    template <class T>
    Systems& OneFrame() {
        return Add(std::make_unique<detail::OneFrameSystem<T>>());
    }
    // Offers `object` to every field of type T (and of the bases InjectBases<T> lists).
    template <class T>
    Systems& Inject(T* object) {
        injections_.Add(object);
        return *this;
    }

    void Init();
    void Run();
    // Calls the destroy steps in order and drops the systems.
    void Destroy();

    // Told which entry runs next, in every pass from now on; nullptr stops it.
    void SetObserver(ScheduleObserver* observer) { observer_ = observer; }

    World& GetWorld() const { return *world_; }
    int GetSystemsCount() const { return static_cast<int>(systems_.size()); }

  private:
    World* world_;
    std::vector<std::unique_ptr<System>> systems_;
    detail::Injections injections_;
    ScheduleObserver* observer_ = nullptr;
    bool initialized_ = false;
    bool destroyed_ = false;
};

}  // namespace ecs
