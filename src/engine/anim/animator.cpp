/*
 * Plays an animator controller on a game object. Load builds the runtime and a pose feed whose
 * entries are tied to descendants found by name; parameter calls go through Bind first and do
 * nothing if it fails. Each frame AdvanceAll walks a process-wide list of enabled animators, and
 * each one advances its runtime, publishes its poses and passes on the root motion. Events come
 * back from the runtime and are called by name on the object's behaviours. An animator stores its
 * own index in the list, so entries move only when the list is compacted.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/controller_library.h"
#include "engine/anim/named_operations.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/scene/game_object.h"
#include "engine/scene/pose_feed.h"

namespace engine {
namespace {
// Enabled animators; a disabled one leaves a hole that the next AdvanceAll closes, so that the
// order stays the order of enabling and a walk is never disturbed.
std::vector<Animator*>& ActiveList() {
    static std::vector<Animator*> list;
    return list;
}
bool g_listHasHoles = false;

// An animator's walk writes most of what it fetches ahead.
constexpr auto kToWrite = PrefetchFor::Write;

// Tests all direct children before going deeper, then searches one child's subtree at a time. With
// A/x/hand and B/hand under the root, A/x/hand is found, though it lies deeper. The root itself is
// never matched.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (child->gameObject()->name() == name) return child;
    }
    for (int i = 0; i < root.childCount(); ++i)
        if (Transform* found = FindDescendant(*root.GetChild(i), name)) return found;
    return nullptr;
}
}  // namespace

// Only the settings are copied. Runtime, pose feed and list index belong to one animator; with a
// shared index, two animators would clear the same entry.
Animator::Animator(const Animator& other)
    : Behaviour(other), applyRootMotion(other.applyRootMotion), controller(other.controller) {}

Animator::~Animator() {
    if (parts_) {
        parts_->DetachSource();  // the parts keep the last pose
        parts_->Release();
    }
    if (listIndex_ >= 0) {
        // Cleared rather than erased, since erasing would shift the entries whose indices other
        // animators hold.
        ActiveList()[listIndex_] = nullptr;
        g_listHasHoles = true;
    }
}

void Animator::Awake() {
    Bind();
}

void Animator::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int>(ActiveList().size());
    // This may reallocate the list during AdvanceAll, which is why that walk uses indices and not
    // iterators.
    ActiveList().push_back(this);
}

void Animator::OnDisable() {
    if (listIndex_ < 0) return;
    ActiveList()[listIndex_] = nullptr;
    // Resetting the index keeps the destructor from clearing an entry that may belong to another
    // animator by then.
    listIndex_ = -1;
    g_listHasHoles = true;
}

// Makes a single attempt. The flag is set before anything can fail, so a missing controller is
// logged once and not every frame. Only the call that does the binding returns true; a later call
// returns false even after a success.
bool Animator::Load() {
    if (bindTried_) return false;
    bindTried_ = true;
    if (controller.empty()) {
        Log::Error("Animator| no controller on \"" +
                   (gameObject() ? gameObject()->path() : std::string("?")) + "\"");
        return false;
    }
    auto c = ControllerLibrary::Global().Get(controller);
    // runtime_ and parts_ stay null on this path, so code that can run without a successful Bind
    // has to test them.
    if (!c) return false;  // the library has logged why
    runtime_ = std::make_unique<AnimatorRuntime>(c);
    runtime_->SetEventListener(this);
    parts_ = PoseFeed::Create(c->parts.size());
    // The runtime has to exist by now, because FillPoses reads it without a check.
    parts_->SetSource(this);
    if (Transform* root = transform()) {
        for (std::size_t i = 0; i < c->parts.size(); ++i) {
            Transform* t = FindDescendant(*root, c->parts[i]);
            // The index is skipped, not closed up: feed entry i must stay part i of the
            // controller, as FillPoses relies on it.
            if (!t) continue;  // a figure without that part simply does not show its motion
            parts_->Bind(i, t, t->localPosition(), t->localRotation());
        }
    }
    return true;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Bind()) runtime_->SetBool(name, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Bind()) runtime_->SetInteger(name, value);
}
void Animator::SetTrigger(std::string_view name) {
    if (Bind()) runtime_->SetTrigger(name);
}
void Animator::ResetTrigger(std::string_view name) {
    if (Bind()) runtime_->ResetTrigger(name);
}
// An animator that cannot bind reads as false here and as 0 in GetInteger.
bool Animator::GetBool(std::string_view name) {
    return Bind() && runtime_->GetBool(name);
}
int Animator::GetInteger(std::string_view name) {
    return Bind() ? runtime_->GetInteger(name) : 0;
}
void Animator::SetBool(AnimName name, bool value) {
    if (Bind()) runtime_->SetBool(name, value);
}
void Animator::SetTrigger(AnimName name) {
    if (Bind()) runtime_->SetTrigger(name);
}

bool Animator::MatchTarget(glm::vec3 position, glm::quat rotation, const MatchTargetWeightMask& mask,
                           float startNormalizedTime, float targetNormalizedTime) {
    if (!Bind()) return false;
    return runtime_->MatchTarget({position, rotation, mask, startNormalizedTime, targetNormalizedTime});
}

RootMotionReceiver* Animator::FindReceiver() {
    GameObject* o = gameObject();
    if (!o) return nullptr;
    // Behaviours come and go rarely; look again only when their number changed.
    if (receiverScan_ != o->behaviours().size()) {
        receiverScan_ = o->behaviours().size();
        receiver_ = nullptr;
        receiverBehaviour_ = nullptr;
        // The first receiver in list order wins, and later ones are not considered. Both pointers
        // refer to the same object: one to call it, the other to ask whether it is enabled.
        for (const auto& b : o->behaviours())
            if (auto* r = dynamic_cast<RootMotionReceiver*>(b.get())) {
                receiver_ = r;
                receiverBehaviour_ = b.get();
                break;
            }
    }
    // A disabled receiver stays cached but counts as none, so Advance falls back to
    // applyRootMotion until it is enabled again.
    if (receiver_ && !receiverBehaviour_->isActiveAndEnabled()) return nullptr;
    return receiver_;
}

void Animator::Advance(float dt) {
    if (!Bind() || !isActiveAndEnabled()) return;
    Transform* t = transform();
    runtime_->Advance(dt, t->position(), t->rotation());
    // Published after the runtime has advanced, so the feed gets this frame's poses.
    parts_->Publish();
    // An active receiver takes over the root motion entirely; applyRootMotion is not consulted
    // then, or the motion could be applied twice.
    if (RootMotionReceiver* r = FindReceiver()) {
        r->OnAnimatorMove(*this);
    } else if (applyRootMotion) {
        glm::vec3 d = runtime_->deltaPosition();
        glm::quat q = runtime_->deltaRotation();
        if (d != glm::vec3(0)) t->SetPosition(t->position() + d);
        // The turn is multiplied on the left, so it acts about world axes, just as the offset is
        // added in world space. Normalizing stops rounding errors from building up over many
        // frames. Both steps are skipped when there is no motion, leaving the transform unwritten.
        if (q != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::normalize(q * t->rotation()));
    }
}

// Checks a controller against this object without binding or changing anything. It uses the same
// name search as Load, so the parts it reports are those Load would pass over.
std::vector<std::string> Animator::Problems(const AnimatorController& c) const {
    std::vector<std::string> problems;
    const std::string at = "animator controller \"" + controller + "\"";
    Transform& root = *const_cast<Animator*>(this)->transform();
    for (const std::string& part : c.parts)
        if (!FindDescendant(root, part))
            problems.push_back(at + ": its clips move part \"" + part + "\", which this object has no descendant of that name for");
    // Names already reported: if three clips call the same missing function, only the first gives
    // a problem.
    std::vector<int> told;
    for (const AnimClip& clip : c.clips)
        for (const AnimEvent& e : clip.events) {
            if (NamedOperations::Global().Reaches(*gameObject(), e.function)) continue;
            if (std::find(told.begin(), told.end(), e.function.id()) != told.end()) continue;
            told.push_back(e.function.id());
            problems.push_back(at + ": clip \"" + clip.name + "\" calls \"" + e.function.text() +
                               "\", which no behaviour of this object has");
        }
    return problems;
}

// A call that reaches at least one behaviour ends here. Otherwise the name is remembered, so a
// looping clip warns once per animator and name instead of on each pass.
void Animator::OnAnimationEvent(AnimName function) {
    if (NamedOperations::Global().Call(*gameObject(), function) > 0) return;
    if (std::find(unheardEvents_.begin(), unheardEvents_.end(), function.id()) != unheardEvents_.end())
        return;
    unheardEvents_.push_back(function.id());
    Log::Warning("Animator| event \"" + function.text() + "\" of controller \"" + controller +
                 "\" reaches no behaviour on \"" + gameObject()->path() + "\"");
}

void Animator::FillPoses(PoseFeed& feed) {
    for (int i = 0; i < runtime_->partCount(); ++i) {
        const PartPose& pose = runtime_->partPose(i);
        feed.SetPose(static_cast<std::size_t>(i), pose.offset, pose.rotation);
    }
}

void Animator::PrefetchSelf() const {
    const auto* self = reinterpret_cast<const char*>(this);
    // Fetches the fields declared before unheardEvents_, so the order of members in the class
    // matters: a field that Advance needs should stand ahead of it.
    PrefetchBytes<kToWrite>(self, static_cast<std::size_t>(reinterpret_cast<const char*>(&unheardEvents_) - self));
}

void Animator::PrefetchObjects() const {
    // From the transform on: the object's name before it is not read here.
    if (const GameObject* o = gameObject()) {
        const auto* from = reinterpret_cast<const char*>(o->transform());
        // Counts on the transform lying inside the GameObject. With the object at 1000, its
        // transform at 1040 and a size of 200, this fetches the 160 bytes from 1040 on.
        PrefetchBytes<kToWrite>(from, sizeof(GameObject) - static_cast<std::size_t>(from - reinterpret_cast<const char*>(o)));
    }
    if (runtime_) runtime_->Prefetch();
    if (parts_) Prefetch<kToWrite>(parts_);
    if (receiverBehaviour_) PrefetchBytes<kToWrite>(receiverBehaviour_, sizeof(Behaviour) + 32);  // and the receiver's own fields
}

void Animator::AdvanceAll(float dt) {
    auto& list = ActiveList();
    const std::size_t count = list.size();  // animators enabled during the walk start next frame
    // A crowd's animators and their objects lie all over the heap; fetching them a few animators
    // ahead, one pointer hop per stage, overlaps the cache misses that would otherwise come one by one.
    constexpr std::size_t kFar = 16, kNear = 8;
    // Animator 16 has its own fields fetched at i = 0, the objects they point to at i = 8, and is
    // advanced at i = 16. The second stage reads pointers that the first brought in, so kFar must
    // stay larger than kNear.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFar < count && list[i + kFar]) list[i + kFar]->PrefetchSelf();
        if (i + kNear < count && list[i + kNear]) list[i + kNear]->PrefetchObjects();
        // Read only now, because an animator advanced earlier in this walk may have disabled this
        // one and left null.
        if (Animator* a = list[i]) a->Advance(dt);
    }
    if (!g_listHasHoles) return;
    std::size_t w = 0;
    // Closes the holes in place: [A, null, C] becomes [A, C], and C's index changes from 2 to 1.
    // Writing never overtakes reading. The whole list is covered, including animators added during
    // the walk, whose indices may shift too.
    for (Animator* a : list)
        if (a) {
            a->listIndex_ = static_cast<int>(w);
            list[w++] = a;
        }
    list.resize(w);
    g_listHasHoles = false;
}

// Counts entries instead of taking the list's size, which includes holes until the next
// AdvanceAll.
std::size_t Animator::activeCount() {
    return static_cast<std::size_t>(
        std::count_if(ActiveList().begin(), ActiveList().end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
