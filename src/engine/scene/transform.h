#pragma once
// The pose of a scene object and its place in the hierarchy. Every GameObject owns one
// (gameObject->transform()). Positions are metres in a right-handed world with +Y up; an object's
// forward is its local +Z. World values are derived from the parent chain and cached: the world
// matrix is recomputed only when this transform or one of its ancestors changed. A move marks only
// the moved transform; a descendant finds out when it is read, by the versions of its ancestors, so
// moving a figure's root touches none of its parts.
//
//   t->SetPosition({0, 0, 5});
//   t->SetRotation(LookRotation(target - t->position()));
//   child->SetParent(t);            // keeps the child's world pose
//   child->SetParent(nullptr);      // detaches it to the scene root, world pose kept
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class PoseFeed;

// The rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity; a forward parallel to `up` picks another up.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
// `from` turned towards `to` by at most `maxDegrees` along the shorter arc; never overshoots.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
// Euler angles in degrees (x pitch, y yaw, z roll, applied roll first, then pitch, then yaw), each in
// [0, 360). EulerToQuat(QuatToEuler(q)) gives q back (up to sign).
glm::vec3 QuatToEuler(glm::quat q);
glm::quat EulerToQuat(glm::vec3 degrees);

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject* gameObject() const { return owner_; }

    glm::vec3 localPosition() const {
        TakeFeed();
        return localPosition_;
    }
    glm::quat localRotation() const {
        TakeFeed();
        return localRotation_;
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    void SetLocalPose(glm::vec3 p, glm::quat r, glm::vec3 s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    void SetPositionAndRotation(glm::vec3 p, glm::quat r);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so that its forward points along `direction` (world up as up).
    void SetForward(glm::vec3 direction);
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = {0, 1, 0});
    void LookAt(const Transform& target, glm::vec3 worldUp = {0, 1, 0}) {
        LookAt(target.position(), worldUp);
    }
    void Translate(glm::vec3 worldOffset) { SetPosition(position() + worldOffset); }

    // Local to world and back: directions are rotated only, points are moved, rotated and scaled.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root();
    // Moves under `parent` (nullptr: to the scene root). With worldPositionStays the world pose is kept,
    // otherwise the local pose is. Parenting under itself or a descendant, or across scenes, is refused
    // (logged) and returns false.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child number i in order; nullptr when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Descendant by a path of child names, "Body/Head"; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // Bumped whenever the world pose changes; renderers and physics compare it with what they saw.
    unsigned poseVersion() const;

  private:
    friend class Scene;
    friend class PoseFeed;
    // A part posed through a feed (pose_feed.h) takes the pose published since it last took one. Every
    // read of the pose and every write calls it first, so that a pending pose is seen by the read and
    // never lands on a newer write.
    void TakeFeed() const {
        if (feed_) TakeFeedPose();
    }
    void TakeFeedPose() const;
    void MakeFeedEager();
    void AdoptChild(Transform& child);
    void MarkDirty();
    void Refresh() const;
    void Unlink();

    GameObject* owner_;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    std::uint32_t feedIndex_ = 0;
    mutable std::uint32_t feedStamp_ = 0;
    // The world position (the matrix's last column), rotation and what a read of them checks first
    // lie together at the end, beside what the owner keeps next: a read touches one or two cache lines.
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    Transform* parent_ = nullptr;
    PoseFeed* feed_ = nullptr;
    mutable bool dirty_ = false;          // its own local pose changed since world_ was made
    mutable unsigned version_ = 0;
    mutable unsigned parentVersion_ = 0;  // the parent's version_ that world_ was made from
};

}  // namespace engine
