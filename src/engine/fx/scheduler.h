#pragma once
// Delayed calls by name and timed routines, owned by behaviours and run in the frame loop's Tweens
// phase on scaled game time (FxModule).
//
//   auto& s = engine::Scheduler::Global();
//   s.Invoke(*this, "Disable", lifeTime, [this] { Disable(); });
//   s.CancelInvoke(*this, "Disable");                 // every pending call of that name
//   s.StartRoutine(*this, BackFall(this));            // see routine.h
//
// A delayed call fires in the first frame at least `delay` seconds after the frame it was made in; it
// survives its owner's deactivation and goes with its destruction. Routines stop on either.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/routine.h"

namespace engine {

class Behaviour;
class GameObject;

using RoutineId = std::uint32_t;

class Scheduler {
  public:
    static Scheduler& Global();

    void Invoke(Behaviour& owner, std::string_view name, float delay, std::function<void()> call);
    void CancelInvoke(Behaviour& owner, std::string_view name);
    void CancelInvoke(Behaviour& owner);
    bool IsInvoking(const Behaviour& owner, std::string_view name) const;

    // Runs the routine up to its first wait; returns 0 if it already ended there.
    RoutineId StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Behaviour& owner);
    bool IsRunning(RoutineId id) const;

    // Due calls and routine steps of this frame.
    void Advance();
    std::size_t pendingCount() const;
    void Clear();

    // From ObjectWatch: routines of the object's behaviours stop; on destruction its calls go too.
    void ObjectDeactivated(const GameObject& object);
    void ObjectDestroyed(const GameObject& object);

  private:
    struct Call {
        Behaviour* owner;
        const GameObject* object;
        std::string name;
        double due;
        std::function<void()> call;
        bool dead = false;
    };
    struct Running {
        RoutineId id;
        Behaviour* owner;
        const GameObject* object;
        Routine routine;
        bool dead = false;
    };
    void Finish(Routine& routine);

    std::vector<Call> calls_;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine
