/*
 * Keeps an object's local pose and derives its world pose on demand. Setters store the local value
 * and mark this transform alone; Refresh then walks up to the root, compares version numbers and
 * rebuilds the cached matrix where something changed. Reads and writes of the pose first take any
 * pose pending from a PoseFeed. SetParent relinks the hierarchy and can recompute the local pose
 * so that the object stays in place.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/pose_feed.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
// Compared with squared lengths, so it stands for a length of 1e-6.
constexpr float kTiny = 1e-12f;

// fmod keeps the sign, so -90 stays -90 and becomes 270. A tiny negative such as -1e-9 rounds to
// exactly 360 when 360 is added, which the last line turns into 0 to keep the range half open.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

// Builds right-handed axes from z: x = up × z, then y = z × x. With forward (1,0,0) and up +Y, x
// is (0,0,-1) and y is (0,1,0).
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::dot(forward, forward) < kTiny) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < kTiny) {
        // Looking straight along `up`: any up across it will do; pick one that is stable.
        glm::vec3 alt = std::abs(z.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        x = glm::cross(alt, z);
    }
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    // q and -q are the same rotation, so the absolute value measures the shorter arc. The min
    // keeps rounding from pushing acos out of its domain, which would give NaN.
    float d = std::min(1.0f, std::abs(glm::dot(from, to)));
    float angle = glm::degrees(2.0f * std::acos(d));
    // The second test also avoids dividing by an angle near zero below. For rotations 90 degrees
    // apart and a limit of 30, slerp gets 30 / 90, a third of the way.
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    if (maxDegrees <= 0) return from;
    return glm::slerp(from, to, maxDegrees / angle);
}

glm::quat EulerToQuat(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
    // R = Ry * Rx * Rz; glm matrices are m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element of the matrix is -sin(x). The clamp guards asin against rounding just beyond 1.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of ±90 degrees yaw and roll turn about the same axis and cannot be told
        // apart, so yaw takes the whole turn. Pitch 90, yaw 50, roll 20 comes back as 90, 30, 0,
        // which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// Clears the feed's entry so that it no longer points at this transform. The entry itself stays,
// which keeps the feedIndex_ of the other parts valid.
Transform::~Transform() {
    if (!feed_) return;
    PoseFeed::Entry& e = feed_->entries_[feedIndex_];
    e.part = nullptr;
    e.linked = false;
    feed_->Release();
}

void Transform::TakeFeedPose() const {
    // Equal stamps mean the current pose was taken already, so repeated reads cost one comparison.
    if (feedStamp_ == feed_->stamp_) return;
    feedStamp_ = feed_->stamp_;
    feed_->Fill();
    const PoseFeed::Entry& e = feed_->entries_[feedIndex_];
    // The pose was due before this read; a transform is never a const object, only read through one.
    auto& self = const_cast<Transform&>(*this);
    self.localPosition_ = PoseFeed::LocalPosition(e);
    self.localRotation_ = glm::normalize(PoseFeed::LocalRotation(e));
    // A pose from the feed counts as a move like any other and raises version_. The scale is not
    // fed and stays as it was set.
    self.MarkDirty();
}

void Transform::AdoptChild(Transform& child) {
    // A child of a part takes its parent's pose when it is read (Refresh); deeper descendants would
    // not, so a part that gets grandchildren is written by its feed at once from then on.
    if (feed_ && child.childCount() > 0) MakeFeedEager();
    if (parent_ && parent_->feed_) parent_->MakeFeedEager();
    children_.push_back(&child);
}

void Transform::MakeFeedEager() {
    TakeFeedPose();
    feed_->MakeEager(feed_->entries_[feedIndex_]);
}

// Several moves between two reads raise version_ once, which is enough because poseVersion
// refreshes first: whoever has seen a version has also cleared dirty_, so the next move raises it
// again.
void Transform::MarkDirty() {
    if (dirty_) return;  // changed already since its world pose was last made
    dirty_ = true;
    ++version_;
}

void Transform::Refresh() const {
    TakeFeed();
    if (parent_) {
        // An ancestor that moved since world_ was made has a new version by now: its own Refresh
        // (and its parent's before it) made it. One bump of ours for any number of their moves, as a
        // move's mark would have made when it reached us.
        parent_->Refresh();
        // For example, the parent went from version 4 to 5 while parentVersion_ is still 4.
        // Raising our own version passes the change on to our children when they are read. If
        // dirty_ is set, MarkDirty has raised it already.
        if (parent_->version_ != parentVersion_ && !dirty_) {
            dirty_ = true;
            ++version_;
        }
    }
    if (!dirty_) return;
    // Applied right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->world_ * local;
        // Multiplied from rotations instead of being taken out of world_, whose columns also carry
        // the scales.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        parentVersion_ = parent_->version_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    TakeFeed();
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat r) {
    TakeFeed();
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    TakeFeed();
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPose(glm::vec3 p, glm::quat r, glm::vec3 s) {
    TakeFeed();
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    localScale_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
glm::quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}
// A product per axis that ignores rotations between the levels, so it is exact only where those
// keep the axes aligned. It takes no feed pose because feeds do not change the scale.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(glm::vec3 p) {
    TakeFeed();
    // Solves for the local position that lands on p under the parent's current world matrix; w = 1
    // makes the translation count.
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p;
    MarkDirty();
}

void Transform::SetRotation(glm::quat r) {
    TakeFeed();
    r = glm::normalize(r);
    // world = parent * local, so local = inverse(parent) * world.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
    MarkDirty();
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(glm::vec3 direction) {
    SetRotation(LookRotation(direction));
}
// A point at the object's own position gives a zero direction, for which LookRotation returns the
// identity.
void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    SetRotation(LookRotation(worldPoint - position(), worldUp));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Requires that the parent's list holds this transform. It neither marks the pose as changed nor
// tells the scene; SetParent does both after calling it.
void Transform::Unlink() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Asking for the present parent succeeds without change, so the place among the siblings is
    // kept.
    if (parent == parent_) return true;
    // A loop in the parent chain would make Refresh, root and IsChildOf run without end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform| cannot put \"" + owner_->path() + "\" under its own descendant \"" +
                   parent->owner_->path() + "\"");
        return false;
    }
    if (parent && parent->owner_->scene() != owner_->scene()) {
        Log::Error("Transform| cannot put \"" + owner_->path() + "\" under an object of another scene");
        return false;
    }
    // The world pose must be read before the links change, since afterwards it would be derived
    // from the new parent.
    glm::mat4 world = localToWorldMatrix();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    Transform* old = parent_;
    Unlink();
    parent_ = parent;
    if (parent) parent->AdoptChild(*this);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = glm::vec3(parent->worldToLocalMatrix() * world[3]);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            // Divides per axis, the reverse of lossyScale: a world scale of 6 under a parent
            // scaled by 3 becomes a local 2.
            localScale_ = worldScale / parent->lossyScale();
        } else {
            localPosition_ = glm::vec3(world[3]);
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force the walk: the whole subtree moved in the hierarchy
    MarkDirty();
    owner_->scene()->ReparentRoot(*owner_, old, parent);
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// An object without a parent is counted among the scene's roots instead.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = owner_->scene()->roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
    }
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// `index` is the final position, because the transform is taken out before the clamp and the
// insert. Moving A to 2 in A, B, C, D gives B, C, A, D, and 99 becomes 3, the end. Roots are left
// where they are.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Each step looks at direct children only and takes the first with that name. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == step) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Refreshes first because an ancestor's move raises version_ only during Refresh; the bare number
// would miss it.
unsigned Transform::poseVersion() const {
    Refresh();
    return version_;
}

}  // namespace engine
