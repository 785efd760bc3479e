/*
 * Moves and turns transforms over time, with at most one live tween of each kind per target. Start
 * builds an entry, Advance adds dt to it and applies the eased pose, and Finish sets the end pose
 * and runs the completion. Killing or replacing only marks an entry dead; erasure waits for the
 * end of Advance, so completions may start or kill tweens while it loops.
 */
#include "engine/fx/tweens.h"

#include <algorithm>

#include <tweeny/tweeny.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/fx/internal/object_watch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
enum Kind { kMove, kRotate };
constexpr std::uint16_t kSteps = 1000;  // tweeny's duration units; progress is given as a fraction
}  // namespace

struct Tweens::Entry {
    TweenId id = 0;
    int kind = kMove;
    // Not owned: the entry has to be dead before this transform goes away, since Advance and
    // KillAll follow the pointer of every live one.
    Transform* target = nullptr;
    float seconds = 0;
    float elapsed = 0;
    bool dead = false;
    tweeny::tween<float, float, float> move;
    tweeny::tween<float> turn;  // 0..1, eased, between `from` and `to`
    glm::quat from{1, 0, 0, 0}, to{1, 0, 0, 0};
    std::function<void()> done;
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens& Tweens::Global() {
    static Tweens tweens;
    return tweens;
}

TweenId Tweens::Move(Transform& target, glm::vec3 to, float seconds, Ease ease) {
    return Start(target, kMove, to, seconds, ease);
}

TweenId Tweens::Rotate(Transform& target, glm::vec3 eulerDegrees, float seconds, Ease ease) {
    return Start(target, kRotate, eulerDegrees, seconds, ease);
}

TweenId Tweens::Start(Transform& target, int kind, glm::vec3 goal, float seconds, Ease ease) {
    // The older tween of this kind is dropped where it stands, without its completion; a move and
    // a turn can run together.
    for (auto& e : entries_)
        if (!e->dead && e->target == &target && e->kind == kind) e->dead = true;
    ObjectWatch::On(*target.gameObject());
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->kind = kind;
    e->target = &target;
    e->seconds = seconds;
    auto curve = [ease](float p, float a, float b) { return a + (b - a) * Evaluate(ease, p); };
    if (kind == kMove) {
        glm::vec3 p = target.position();
        e->move =
            tweeny::from(p.x, p.y, p.z).to(goal.x, goal.y, goal.z).during(kSteps).via(curve, curve, curve);
    } else {
        e->from = target.rotation();
        e->to = EulerToQuat(goal);
        if (glm::dot(e->from, e->to) < 0) e->to = -e->to;  // the short way round
        e->turn = tweeny::from(0.0f).to(1.0f).during(kSteps).via(curve);
    }
    TweenId id = e->id;
    entries_.push_back(std::move(e));
    // Zero, negative and NaN lengths end here; a NaN would never satisfy the elapsed test in
    // Advance.
    if (!(seconds > 0)) Finish(*entries_.back());
    return id;
}

void Tweens::Finish(Entry& e) {
    if (e.kind == kMove) {
        auto v = e.move.seek(1.0f, true);
        e.target->SetPosition({v[0], v[1], v[2]});
    } else {
        e.target->SetRotation(e.to);
    }
    // Set before the completion runs, so a new tween started there on the same target does not
    // find this one live.
    e.dead = true;
    if (e.done) {
        auto done = std::move(e.done);
        done();
    }
}

void Tweens::OnComplete(TweenId id, std::function<void()> done) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) e->done = std::move(done);
}

void Tweens::Kill(TweenId id, bool complete) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) {
            if (complete) {
                // A completing kill jumps to the end pose but does not run the completion.
                e->done = nullptr;
                Finish(*e);
            }
            e->dead = true;
        }
}

int Tweens::KillAll(const GameObject& target) {
    int n = 0;
    for (auto& e : entries_)
        if (!e->dead && e->target->gameObject() == &target) e->dead = true, ++n;
    return n;
}

bool Tweens::IsActive(TweenId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->dead; });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void Tweens::Advance(float dt) {
    if (advancing_) return;
    advancing_ = true;
    const std::size_t n = entries_.size();  // tweens started by a completion begin next frame
    for (std::size_t i = 0; i < n; ++i) {
        // The entry sits behind a unique_ptr, so this reference survives entries_ growing inside a
        // completion.
        Entry& e = *entries_[i];
        if (e.dead) continue;
        e.elapsed += dt;
        if (e.elapsed >= e.seconds) {
            Finish(e);
            continue;
        }
        // Below 1 here, as finished tweens left above: 0.5 s of 2 s gives 0.25, which the curve
        // then eases.
        float p = e.elapsed / e.seconds;
        if (e.kind == kMove) {
            auto v = e.move.seek(p, true);
            e.target->SetPosition({v[0], v[1], v[2]});
        } else {
            e.target->SetRotation(glm::normalize(glm::slerp(e.from, e.to, e.turn.seek(p, true))));
        }
    }
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
    advancing_ = false;
}

void Tweens::Clear() {
    // Only marked during Advance, whose loop still counts on n entries being there.
    if (advancing_)
        for (auto& e : entries_) e->dead = true;
    else
        entries_.clear();
}

}  // namespace engine
