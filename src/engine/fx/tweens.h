#pragma once
// Tweens: move an object to a world position, or turn it to world Euler angles, over a time with an
// easing curve. They advance in the frame loop's Tweens phase by the scaled delta (FxModule), end
// exactly on their goal, and die with their object. A new tween of the same kind on the same object
// replaces the running one, so the latest order wins.
//
//   Tweens::Global().Move(*t, t->position() - glm::vec3(0, 2, 0), 1.0f);                 // sink
//   Tweens::Global().Rotate(*t, QuatToEuler(LookRotation(d)), 0.5f, Ease::InOutSine);   // turn
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/ease.h"

namespace engine {

class GameObject;
class Transform;

using TweenId = std::uint32_t;

class Tweens {
  public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    static Tweens& Global();

    // A zero or negative time puts the object at the goal at once.
    TweenId Move(Transform& target, glm::vec3 to, float seconds, Ease ease = Ease::OutQuad);
    TweenId Rotate(Transform& target, glm::vec3 eulerDegrees, float seconds, Ease ease = Ease::OutQuad);
    // Runs once when the tween reaches its goal (not when it is killed).
    void OnComplete(TweenId id, std::function<void()> done);

    // Stops a tween where it is (or, with complete, puts the object at its goal first).
    void Kill(TweenId id, bool complete = false);
    // Stops every tween of the object; returns how many.
    int KillAll(const GameObject& target);
    bool IsActive(TweenId id) const;
    std::size_t count() const;

    void Advance(float dt);
    void Clear();

  private:
    struct Entry;
    TweenId Start(Transform& target, int kind, glm::vec3 goal, float seconds, Ease ease);
    void Finish(Entry& e);
    std::vector<std::unique_ptr<Entry>> entries_;
    TweenId nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace engine
