/*
 * Plays a shared, read-only controller for one character: parameters, the playback times of each
 * layer, root motion, events, and the pose of the parts. Callers write parameters between frames;
 * Advance then moves each layer's clock, fires the events passed over, works out the root step,
 * ends a finished blend and takes at most one transition. At its end it copies the layers, and
 * BuildPose samples the pose from that copy, so a pose nobody asks for costs no sampling. State
 * behaviours are told of entering, updating and leaving during Advance, and may read the runtime
 * they are handed.
 */
#include "engine/anim/animator_runtime.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/anim/state_behaviour_registry.h"
#include "engine/core/internal/slab_pool.h"
#include "engine/core/log.h"

namespace engine {
namespace {
enum NotifyKind { kEnter, kUpdate, kExit };
constexpr int kMaxLoopsPerFrame = 16;  // events of a tiny, fast clip; keeps a runaway frame bounded

// The set is shared by all animators, so a hundred characters with the same controller log a wrong
// name once. The message is part of the key: a parameter reported as missing can still be reported
// for a wrong type.
void WarnOnce(const std::string& controller, std::string_view name, const char* what) {
    static std::set<std::string> warned;
    std::string key = controller + "|" + std::string(name) + "|" + what;
    if (!warned.insert(key).second) return;
    Log::Warning("Animator| parameter \"" + std::string(name) + "\" " + what + " in controller \"" +
                 controller + "\"");
}

using RuntimePool = SlabPool<sizeof(AnimatorRuntime), alignof(AnimatorRuntime)>;

// Needs at least one key, sorted by time. Between keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
// Outside the keys the end key is passed as both arguments, which the rotation lerp recognises by
// address. Two keys at the same time make a step: at exactly that time the first one holds, just
// after it the blend starts from the second.
template <class Key, class Value, class Lerp>
Value SampleKeys(const Key* keys, int count, float t, Lerp lerp) {
    if (t <= keys[0].time) return lerp(keys[0], keys[0], 0.0f);
    for (int i = 1; i < count; ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(keys[i - 1], keys[i], f);
        }
    }
    return lerp(keys[count - 1], keys[count - 1], 0.0f);
}
}  // namespace

AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : AnimatorRuntime(std::move(controller), StateBehaviourRegistry::Global()) {}

// Members are initialised in the order the class declares them, whatever this list says, so c_ has
// to be declared ahead of controller_: get() must run before the move empties the parameter.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller,
                                 const StateBehaviourRegistry& registry)
    : c_(controller.get()), controller_(std::move(controller)) {
    const auto& c = *controller_;
    valueCount_ = static_cast<int>(c.parameters.size());
    layerCount_ = static_cast<int>(c.layers.size());
    partCount_ = static_cast<int>(c.parts.size());
    // values, then the layers and their copy, all aligned for LayerState
    const std::size_t valueBytes = (sizeof(int) * c.parameters.size() + alignof(LayerState) - 1) /
                                   alignof(LayerState) * alignof(LayerState);
    const std::size_t layerBytes = sizeof(LayerState) * c.layers.size();
    // For example, three 4-byte values under an alignment of 8 take 16 bytes: 12 + 7 = 19, divided
    // down to 2, times 8. The layers start there, and their copy directly after them.
    const std::size_t bytes = valueBytes + 2 * layerBytes;
    std::byte* at = state_;
    if (bytes > kStateBytes) {
        spill_ = std::make_unique<std::byte[]>(bytes);
        at = spill_.get();
    }
    stateBytes_ = static_cast<int>(bytes);
    // These pointers lead into the object itself unless the state spilled to the heap. A
    // memberwise copy or move of a runtime would therefore leave them pointing into the source.
    values_ = reinterpret_cast<int*>(at);
    layers_ = reinterpret_cast<LayerState*>(at + valueBytes);
    poseLayers_ = layers_ + layerCount_;
    // The block is raw bytes until these placement news start the lifetimes of its ints and
    // LayerStates. The real starting values come from Reset at the end.
    for (int i = 0; i < valueCount_; ++i) new (values_ + i) int(0);
    for (int l = 0; l < 2 * layerCount_; ++l) new (layers_ + l) LayerState();
    // Most controllers have no state behaviours, and then no animator needs the table of ranges
    // (Notify looks at none): a dozen small allocations less in every fighter.
    const bool listsAny = std::any_of(c.layers.begin(), c.layers.end(), [](const AnimLayer& layer) {
        return std::any_of(layer.states.begin(), layer.states.end(),
                           [](const AnimState& s) { return !s.behaviours.empty(); });
    });
    if (listsAny) behaviourRanges_.resize(c.layers.size());
    for (std::size_t l = 0; l < c.layers.size() && listsAny; ++l) {
        behaviourRanges_[l].reserve(c.layers[l].states.size());
        for (const AnimState& s : c.layers[l].states) {
            // All behaviours of the controller sit in one vector, layer by layer and state by
            // state. A state that adds two after three are already there gets first = 3, count =
            // 2.
            BehaviourRange range{static_cast<int>(behaviours_.size()), 0};
            // A spec whose factory returns null adds nothing, so the count below is taken from the
            // growth of the vector, not from the length of the spec list.
            for (const StateBehaviourSpec& desc : s.behaviours)
                if (auto b = desc.make(registry)) behaviours_.push_back(std::move(b));
            range.count = static_cast<int>(behaviours_.size()) - range.first;
            behaviourRanges_[l].push_back(range);
        }
    }
    hasBehaviours_ = !behaviours_.empty();
    pose_.resize(c.parts.size());
    Reset();
}

// The state lives in the object's own bytes (or spill_) and holds only trivially destructible values.
AnimatorRuntime::~AnimatorRuntime() = default;

// A plain new or std::make_unique of a runtime comes through here; std::make_shared would bypass
// the pool.
void* AnimatorRuntime::operator new(std::size_t size) {
    return RuntimePool::Global().Take(size);
}
void AnimatorRuntime::operator delete(void* p, std::size_t size) {
    RuntimePool::Global().Give(p, size);
}

// Back to the default states and parameter defaults. No OnStateExit is sent for the states left
// behind, and enabled_ stays as it is; clearing started_ makes the next Advance announce the
// default states afresh.
void AnimatorRuntime::Reset() {
    const auto& c = *controller_;
    for (int i = 0; i < valueCount_; ++i) {
        const auto& p = c.parameters[static_cast<std::size_t>(i)];
        // A trigger starts unset even when the controller gives it a default of 1.
        values_[i] = p.type == AnimParamType::Trigger ? 0 : p.defaultValue;
    }
    for (int l = 0; l < layerCount_; ++l) {
        layers_[l] = LayerState{};
        layers_[l].state = c.layers[static_cast<std::size_t>(l)].defaultState;
    }
    std::copy_n(layers_, layerCount_, poseLayers_);
    std::fill(pose_.begin(), pose_.end(), PartPose{});
    poseDue_ = false;
    deltaPosition_ = glm::vec3(0);
    deltaRotation_ = glm::quat(1, 0, 0, 0);
    matchActive_ = false;
    started_ = false;
}

// ---- parameters --------------------------------------------------------------------------------

int AnimatorRuntime::Slot(AnimName name, AnimParamType type, std::string_view text) const {
    // Gives the index into values_, or -1 after a warning when the name is unknown or the type
    // differs, so a setter with a bad name changes nothing. A non-empty text replaces the
    // AnimName's own text in the message.
    int slot = controller_->FindParameter(name);
    if (slot < 0) {
        WarnOnce(controller_->name, text.empty() ? name.text() : text, "is missing");
        return -1;
    }
    AnimParamType actual = controller_->parameters[slot].type;
    if (actual != type) {
        WarnOnce(controller_->name, text.empty() ? name.text() : text,
                 actual == AnimParamType::Bool  ? "is a bool"
                 : actual == AnimParamType::Int ? "is an int"
                                                : "is a trigger");
        return -1;
    }
    return slot;
}

// The forms without text pass an empty one, which makes Slot name the parameter from the AnimName.
void AnimatorRuntime::SetBool(AnimName name, bool value) {
    SetBool(name, value, {});
}
void AnimatorRuntime::SetInteger(AnimName name, int value) {
    SetInteger(name, value, {});
}
void AnimatorRuntime::SetTrigger(AnimName name) {
    SetTrigger(name, {});
}
void AnimatorRuntime::ResetTrigger(AnimName name) {
    ResetTrigger(name, {});
}

void AnimatorRuntime::SetBool(AnimName name, bool value, std::string_view text) {
    if (int s = Slot(name, AnimParamType::Bool, text); s >= 0) values_[s] = value ? 1 : 0;
}
void AnimatorRuntime::SetInteger(AnimName name, int value, std::string_view text) {
    if (int s = Slot(name, AnimParamType::Int, text); s >= 0) values_[s] = value;
}
// A set trigger stays at 1 over any number of frames until a transition that lists it is taken, or
// until it is reset. Setting it twice before that counts once.
void AnimatorRuntime::SetTrigger(AnimName name, std::string_view text) {
    if (int s = Slot(name, AnimParamType::Trigger, text); s >= 0) values_[s] = 1;
}
void AnimatorRuntime::ResetTrigger(AnimName name, std::string_view text) {
    if (int s = Slot(name, AnimParamType::Trigger, text); s >= 0) values_[s] = 0;
}

// Reading skips Slot: no warning and no type check. An unknown name reads as false, an int as true
// when it is not 0, and a trigger as true while it is pending. GetInteger likewise returns 0 for
// an unknown name.
bool AnimatorRuntime::GetBool(AnimName name) const {
    int s = controller_->FindParameter(name);
    return s >= 0 && values_[s] != 0;
}
int AnimatorRuntime::GetInteger(AnimName name) const {
    int s = controller_->FindParameter(name);
    return s >= 0 ? values_[s] : 0;
}

// The layers keep their states and times, so playing resumes where it stopped. The root step is
// cleared at once, or a reader would go on applying the last frame's motion.
void AnimatorRuntime::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        deltaPosition_ = glm::vec3(0);
        deltaRotation_ = glm::quat(1, 0, 0, 0);
    }
}

// ---- queries -----------------------------------------------------------------------------------

bool AnimatorRuntime::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount_ && layers_[layer].next >= 0;
}
// Guards the queries that have no sensible answer for a missing layer; IsInTransition and
// IsInState answer false instead of throwing.
const AnimatorRuntime::LayerState& AnimatorRuntime::Layer(int layer) const {
    if (layer < 0 || layer >= layerCount_)
        throw std::out_of_range("AnimatorRuntime: no layer " + std::to_string(layer));
    return layers_[layer];
}
int AnimatorRuntime::currentState(int layer) const {
    return Layer(layer).state;
}
int AnimatorRuntime::nextState(int layer) const {
    return Layer(layer).next;
}
bool AnimatorRuntime::IsInState(int layer, std::string_view stateName) const {
    // During a blend the state being left still counts as the current one, up to FinishBlend. An
    // unknown name gives -1 from FindState, which is no state's index.
    return layer >= 0 && layer < layerCount_ && controller_->FindState(layer, stateName) == layers_[layer].state;
}
// Not wrapped for looping clips: 2.5 seconds into a one-second loop this returns 2.5.
float AnimatorRuntime::normalizedTime(int layer) const {
    const LayerState& s = Layer(layer);
    return Normalized(layer, s.state, s.time);
}

float AnimatorRuntime::ClipLength(int layer, int state) const {
    // An empty state counts as one second long, so its normalised time equals its seconds and exit
    // times work on it too.
    int clip = c_->layers[layer].states[state].clip;
    return clip < 0 ? 1.0f : c_->clips[clip].length;
}
float AnimatorRuntime::Normalized(int layer, int state, float time) const {
    return time / ClipLength(layer, state);
}

// ---- playing -----------------------------------------------------------------------------------

void AnimatorRuntime::Notify(int layer, int state, int kind) {
    if (!hasBehaviours_) return;  // most controllers have none: no per-state lookups at all
    const BehaviourRange& r = behaviourRanges_[layer][state];
    if (r.count == 0) return;
    const LayerState& s = layers_[layer];
    // The incoming side of a blend has its own clock. EnterState and FinishBlend call Notify while
    // the fields still, or already, describe the state in question, so the time reported belongs
    // to it.
    float time = state == s.next ? s.nextTime : s.time;
    AnimStateInfo info{layer, state, Normalized(layer, state, time)};
    for (int i = r.first; i < r.first + r.count; ++i) {
        StateBehaviour& b = *behaviours_[i];
        if (kind == kEnter)
            b.OnStateEnter(*this, info);
        else if (kind == kUpdate)
            b.OnStateUpdate(*this, info);
        else
            b.OnStateExit(*this, info);
    }
}

void AnimatorRuntime::FireEvents(int layer, int state, float& from, bool& fresh, float to) {
    int clipIndex = c_->layers[layer].states[state].clip;
    // The range is used up even with no clip or no listener, so a listener set later does not
    // receive events from the time before it.
    if (clipIndex < 0 || !listener_) {
        from = to, fresh = false;
        return;
    }
    const AnimClip& clip = c_->clips[clipIndex];
    // from and fresh are the layer's own fields and move on before any event is delivered; the old
    // values are kept here for the range test.
    float start = from;
    bool inclusive = fresh;
    from = to, fresh = false;
    if (clip.events.empty()) return;
    // At the very start of a state an event at time 0 fires; later, the start of the range has
    // already been covered by the previous frame.
    auto inRange = [&](float x) { return (inclusive ? x >= start : x > start) && x <= to; };
    // Event times end at 1, so a clip that has stopped fires nothing more, although its time keeps
    // growing.
    if (!clip.loop) {
        for (const AnimEvent& e : clip.events)
            if (inRange(e.time)) listener_->OnAnimationEvent(e.function);
        return;
    }
    // Event times repeat in each cycle. From 0.9 to 2.1, an event at 0 fires at 1.0 and 2.0, and
    // one at 0.5 fires once, at 1.5. Going cycle by cycle over sorted events keeps them in the
    // order of time.
    float firstCycle = std::floor(start), lastCycle = std::floor(to);
    // When the cap applies, the oldest cycles are dropped: a step from 0 to 100 starts at cycle
    // 84.
    if (lastCycle - firstCycle > kMaxLoopsPerFrame) firstCycle = lastCycle - kMaxLoopsPerFrame;
    for (float cycle = firstCycle; cycle <= lastCycle; cycle += 1)
        for (const AnimEvent& e : clip.events)
            if (inRange(cycle + e.time)) listener_->OnAnimationEvent(e.function);
}

bool AnimatorRuntime::Allowed(const AnimTransition& t, float prevN, float newN, bool loop) const {
    // All conditions must hold, and an empty list passes. Triggers are just read here; Take clears
    // them, so a transition refused for another reason does not use one up.
    for (const AnimCondition& c : t.conditions) {
        int v = values_[c.parameter];
        bool ok = false;
        switch (c.op) {
            case ConditionOp::If:
            case ConditionOp::Trigger:
                ok = v != 0;
                break;
            case ConditionOp::IfNot:
                ok = v == 0;
                break;
            case ConditionOp::Equals:
                ok = v == c.value;
                break;
            case ConditionOp::NotEqual:
                ok = v != c.value;
                break;
            case ConditionOp::Greater:
                ok = v > c.value;
                break;
            case ConditionOp::Less:
                ok = v < c.value;
                break;
        }
        if (!ok) return false;
    }
    // On a loop with exit time 0.75, a step from 1.7 to 1.8 leaves, since the floor goes from 0 to
    // 1, while a step from 1.8 to 1.9 does not. If the conditions become true after that point,
    // the transition waits for the next cycle.
    if (!t.hasExitTime) return true;
    // A looping state with an exit time below 1 leaves at that point of some cycle; otherwise the
    // exit time is a plain threshold of the playback.
    if (loop && t.exitTime < 1) return std::floor(newN - t.exitTime) > std::floor(prevN - t.exitTime);
    // Once passed, this threshold stays passed, so conditions that come true later let the
    // transition go at once.
    return newN >= t.exitTime;
}

void AnimatorRuntime::EnterState(int layer, int state, bool blend, float duration) {
    LayerState& s = layers_[layer];
    // With a blend the old state stays current and plays on beside the new one, and hears
    // OnStateExit in FinishBlend. Without one it is left here and now.
    if (blend) {
        s.next = state;
        s.nextTime = 0;
        s.nextEventFrom = 0;
        s.nextFresh = true;
        s.elapsed = 0;
        s.duration = duration;
    } else {
        // Has to come before the fields are overwritten, so that the behaviours of the old state
        // see the time at which it was left.
        Notify(layer, s.state, kExit);
        s.state = state;
        s.time = 0;
        s.eventFrom = 0;
        s.fresh = true;
    }
    Notify(layer, state, kEnter);
}

void AnimatorRuntime::FinishBlend(int layer) {
    // The incoming state takes over with its clock and event range as they stand, so it neither
    // restarts nor repeats events. It was told of entering when the blend began, so no
    // OnStateEnter follows. Clearing next comes last, as the lines before it read the next fields.
    LayerState& s = layers_[layer];
    Notify(layer, s.state, kExit);
    s.state = s.next;
    s.time = s.nextTime;
    s.eventFrom = s.nextEventFrom;
    s.fresh = s.nextFresh;
    s.next = -1;
}

void AnimatorRuntime::Take(int layer, const AnimTransition& t) {
    // Clears the triggers of the chosen transition; others that are set remain pending.
    for (const AnimCondition& c : t.conditions)
        if (c.op == ConditionOp::Trigger) values_[c.parameter] = 0;
    // A layer holds two states at most, so a transition that interrupts a blend first completes
    // it, whatever weight it had reached.
    if (layers_[layer].next >= 0) FinishBlend(layer);
    // A blend leaves layers_[0].state unchanged for now, so the state check in ApplyMatchTarget
    // would not notice that the matched state is on its way out.
    if (layer == 0) matchActive_ = false;
    EnterState(layer, t.to, t.duration > 0, t.duration);
}

// Takes seconds, with the state's speed already in them, and returns metres in the character's
// frame. A one-shot clip stops moving the root at its end: at 2 m/s and a length of 1 s, going
// from 0.9 to 1.2 gives 0.2 m.
glm::vec3 AnimatorRuntime::StateDisplacement(int layer, int state, float before, float after) const {
    int clipIndex = c_->layers[layer].states[state].clip;
    if (clipIndex < 0) return glm::vec3(0);
    const AnimClip& clip = c_->clips[clipIndex];
    if (clip.loop) return clip.rootVelocity * (after - before);
    return clip.rootVelocity * (std::clamp(after, 0.0f, clip.length) - std::clamp(before, 0.0f, clip.length));
}

void AnimatorRuntime::ApplyMatchTarget(float prevN, float newN, glm::vec3 rootPosition,
                                       glm::quat rootRotation) {
    if (!matchActive_) return;
    if (layers_[0].state != matchState_) {
        matchActive_ = false;
        return;
    }
    // Each frame closes a share of the distance still left, measured against the time still left,
    // which adds up to an even approach. With a window of 0.5 to 1.0, the step from 0.5 to 0.6
    // closes 1/5; the next, to 0.7, closes 1/4 of the remaining 4/5, again 1/5 of the whole. The
    // step that reaches the end closes all that remains, as far as the mask allows.
    float start = match_.startNormalizedTime, end = match_.targetNormalizedTime;
    if (newN <= start) return;
    float from = std::max(prevN, start), to = std::min(newN, end);
    // With start equal to end there is no time to spread over, and the whole correction falls in
    // the frame that passes it.
    float fraction = end - from > 0 ? std::clamp((to - from) / (end - from), 0.0f, 1.0f) : 1.0f;
    // Where the clip's own motion would put the root this frame; the correction is added to that
    // motion, not put in its place.
    glm::vec3 natural = rootPosition + deltaPosition_;
    deltaPosition_ += (match_.position - natural) * fraction * match_.mask.position;
    float turn = fraction * match_.mask.rotation;
    if (turn > 0) {
        // Rotations are in world space and multiply from the left: the step, then the correction
        // on top of it.
        glm::quat now = deltaRotation_ * rootRotation;
        glm::quat correction = glm::slerp(glm::quat(1, 0, 0, 0), match_.rotation * glm::inverse(now), turn);
        deltaRotation_ = glm::normalize(correction * deltaRotation_);
    }
    if (newN >= end) matchActive_ = false;
}

bool AnimatorRuntime::MatchTarget(const MatchTargetRequest& request) {
    // The layer count is tested first because normalizedTime(0) throws when there is no layer.
    if (layerCount_ == 0 || IsInTransition(0)) return false;
    // The time is not wrapped, so a loop in its third cycle, at 2.3, refuses a target of 0.9. An
    // accepted request replaces one still running.
    if (normalizedTime(0) >= request.targetNormalizedTime) return false;
    match_ = request;
    match_.startNormalizedTime = std::min(request.startNormalizedTime, request.targetNormalizedTime);
    matchState_ = layers_[0].state;
    matchActive_ = true;
    return true;
}

void AnimatorRuntime::Advance(float dt, glm::vec3 rootPosition, glm::quat rootRotation) {
    // Cleared ahead of the early return, so a disabled runtime reports no motion.
    deltaPosition_ = glm::vec3(0);
    deltaRotation_ = glm::quat(1, 0, 0, 0);
    if (!enabled_ || layerCount_ == 0) return;
    if (!(dt >= 0)) dt = 0;  // a negative or broken delta plays nothing
    const auto& c = *c_;
    // The first OnStateEnter waits for the first frame played, not the constructor, and comes
    // before any clock has moved.
    if (!started_) {
        started_ = true;
        for (int l = 0; l < layerCount_; ++l) Notify(l, layers_[l].state, kEnter);
    }
    for (int l = 0; l < layerCount_; ++l) {
        LayerState& s = layers_[l];
        const AnimLayer& layer = c.layers[l];

        // Play on.
        float before = s.time;
        s.time += dt * layer.states[s.state].speed;
        // The stretch of normalised time covered this frame, which exit times and target matching
        // are tested against.
        float exitFrom = Normalized(l, s.state, before), exitTo = Normalized(l, s.state, s.time);
        float nextBefore = s.nextTime;
        // While blending, the events of the incoming state fire and those of the outgoing one stay
        // silent, though both clocks run.
        if (s.next >= 0) {
            s.nextTime += dt * layer.states[s.next].speed;
            s.elapsed += dt;
            FireEvents(l, s.next, s.nextEventFrom, s.nextFresh, Normalized(l, s.next, s.nextTime));
        } else {
            FireEvents(l, s.state, s.eventFrom, s.fresh, exitTo);
        }
        // Layer 0 alone moves the root. In a blend the two displacements mix by the blend's
        // progress: 0.05 s into 0.2 s, a quarter comes from the incoming state.
        if (l == 0) {
            glm::vec3 local = StateDisplacement(l, s.state, before, s.time);
            if (s.next >= 0) {
                float w = s.duration > 0 ? std::min(s.elapsed / s.duration, 1.0f) : 1.0f;
                local = local * (1 - w) + StateDisplacement(l, s.next, nextBefore, s.nextTime) * w;
            }
            deltaPosition_ = rootRotation * local;
            ApplyMatchTarget(exitFrom, exitTo, rootPosition, rootRotation);
        }
        if (s.next >= 0 && s.elapsed >= s.duration) {
            // The transitions tested below belong to the state that has just become current, so
            // they need its stretch of time. It must be read before FinishBlend clears next.
            exitFrom = Normalized(l, s.next, nextBefore);
            exitTo = Normalized(l, s.next, s.nextTime);
            FinishBlend(l);
        }

        // At most one transition: any-state ones first, then the current state's own.
        const AnimTransition* chosen = nullptr;
        int target = s.next >= 0 ? s.next : s.state;
        for (int index : layer.anyState) {
            const AnimTransition& t = layer.transitions[index];
            // Without this, an any-state transition on a bool that stays true would restart its
            // target every frame.
            if (t.to == target && !t.canTransitionToSelf) continue;
            if (Allowed(t, 0, 0, false)) {
                chosen = &t;
                break;
            }
        }
        // A state's own transitions wait for a running blend to end; any-state ones may interrupt
        // it.
        if (!chosen && s.next < 0) {
            int clip = layer.states[s.state].clip;
            // An empty state counts as looping, so an exit time of 0.5 comes round at 0.5, 1.5 and
            // so on.
            bool loop = clip < 0 || c.clips[clip].loop;
            for (int index : layer.states[s.state].transitions) {
                const AnimTransition& t = layer.transitions[index];
                if (Allowed(t, exitFrom, exitTo, loop)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen) Take(l, *chosen);

        // s refers to the live layer, so after a transition this reaches the new states: a state
        // entered this frame gets its first update in the same frame, at time 0.
        Notify(l, s.state, kUpdate);
        if (s.next >= 0) Notify(l, s.next, kUpdate);
    }
    std::copy_n(layers_, layerCount_, poseLayers_);
    poseDue_ = partCount_ > 0;
}

// ---- pose --------------------------------------------------------------------------------------

void AnimatorRuntime::SampleState(int layer, int state, float time, std::vector<PartPose>& out) const {
    // Writes just the offsets and rotations the clip has keys for. Everything else in out keeps
    // its value, which is how an upper layer leaves the parts it does not animate to the layers
    // below.
    int clipIndex = c_->layers[layer].states[state].clip;
    if (clipIndex < 0) return;
    const AnimClip& clip = c_->clips[clipIndex];
    float t = time / clip.length;
    // A loop wraps: 2.25 samples at 0.25, and exactly 2.0 at the first moment of the clip. A
    // one-shot clip holds its last moment.
    t = clip.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    for (const AnimTrack& track : clip.tracks) {
        PartPose& p = out[track.part];
        if (track.positionCount > 0)
            p.offset = SampleKeys<PositionKey, glm::vec3>(
                &clip.positionKeys[track.firstPosition], track.positionCount, t,
                [](const PositionKey& a, const PositionKey& b, float f) {
                    return glm::mix(a.offset, b.offset, f);
                });
        if (track.rotationCount > 0)
            p.rotation = SampleKeys<RotationKey, glm::quat>(
                &clip.rotationKeys[track.firstRotation], track.rotationCount, t,
                [](const RotationKey& a, const RotationKey& b, float f) {
                    // Outside the keys a track holds its end key (glm's own slerp of a key with itself).
                    return &a == &b ? glm::slerp(a.rotation, b.rotation, f) : Slerp(a, b, f);
                });
    }
}

void AnimatorRuntime::BuildPose() const {
    poseDue_ = false;
    const auto& c = *controller_;
    // Starting from defaults each time lets a part that no current clip moves any more fall back,
    // instead of keeping its last pose.
    std::fill(pose_.begin(), pose_.end(), PartPose{});
    // Blending scratch, shared by every animator: poses are built one at a time, and three copies of
    // the pose in each of ten thousand animators were most of their memory.
    static std::vector<PartPose> base, scratchA, scratchB;
    for (int l = 0; l < layerCount_; ++l) {
        float weight = c.layers[l].weight;
        if (weight <= 0) continue;
        const LayerState& s = poseLayers_[l];
        if (weight >= 1 && s.next < 0) {  // the common case: one state, full weight, sampled in place
            SampleState(l, s.state, s.time, pose_);
            continue;
        }
        // All three copies start from the result of the layers below. A part moved by just one of
        // the two blended states thus fades between that state and the lower layers, not from the
        // default pose.
        base = pose_;
        scratchA = pose_;
        SampleState(l, s.state, s.time, scratchA);
        if (s.next >= 0) {
            scratchB = pose_;
            SampleState(l, s.next, s.nextTime, scratchB);
            float w = s.duration > 0 ? std::clamp(s.elapsed / s.duration, 0.0f, 1.0f) : 1.0f;
            for (std::size_t p = 0; p < pose_.size(); ++p) {
                scratchA[p].offset = glm::mix(scratchA[p].offset, scratchB[p].offset, w);
                scratchA[p].rotation = glm::slerp(scratchA[p].rotation, scratchB[p].rotation, w);
            }
        }
        if (weight >= 1) {
            pose_ = scratchA;
            continue;
        }
        // A partial weight moves the lower result part of the way: at 0.25, an offset of 0 below
        // and 0.4 in this layer gives 0.1.
        for (std::size_t p = 0; p < pose_.size(); ++p) {
            pose_[p].offset = glm::mix(base[p].offset, scratchA[p].offset, weight);
            pose_[p].rotation = glm::slerp(base[p].rotation, scratchA[p].rotation, weight);
        }
    }
}

}  // namespace engine
