// Transforms: world pose through parents, parenting that keeps the world pose, forward, look rotation.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace {
using engine::Scene;

// The tolerance is absolute and applies per axis, since rotations go through trigonometry and
// rarely land on exact values. Keep test coordinates small, or float rounding alone will pass
// 1e-4.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildWorldPoseFollowsParentChanges) {
    Scene s;
    auto* parent = s.CreateObject("p")->transform();
    auto* child = s.CreateObject("c", 0, parent)->transform();
    child->SetLocalPosition({0, 0, 2});
    parent->SetPosition({1, 0, 0});
    parent->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ExpectNear(child->position(), {3, 0, 0});  // local +Z turned to world +X
    parent->SetLocalScale({2, 2, 2});
    // Scale stretches the child's offset but not the parent's own position: 1 + 2 * 2 = 5 along X.
    ExpectNear(child->position(), {5, 0, 0});
    // The parent's scale of 2 must not lengthen the direction: forward stays a unit vector.
    ExpectNear(child->forward(), {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseAndDetachKeepsItToo) {
    Scene s;
    auto* a = s.CreateObject("a")->transform();
    a->SetPosition({1, 2, 3});
    a->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    a->SetLocalScale({2, 2, 2});
    auto* b = s.CreateObject("b")->transform();
    b->SetPosition({-4, 0, 1});
    b->SetRotation(glm::angleAxis(glm::radians(-50.0f), glm::vec3(1, 0, 0)));
    glm::vec3 pos = b->position();
    glm::vec3 fwd = b->forward();
    // With no second argument the world pose stays, so b's local pose has to be worked out through
    // a's turn and scale. The scale is uniform because an uneven one under a rotation would shear,
    // which position and rotation cannot express.
    ASSERT_TRUE(b->SetParent(a));
    ExpectNear(b->position(), pos);
    ExpectNear(b->forward(), fwd);
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->GetChild(0), b);
    // One past the last child gives null instead of reading out of range.
    EXPECT_EQ(a->GetChild(1), nullptr);
    a->SetPosition({0, 0, 0});  // now b moves with a
    // a keeps its turn and scale, so b shifts by exactly a's move: (-4, 0, 1) becomes (-5, -2,
    // -2).
    ExpectNear(b->position(), pos - glm::vec3(1, 2, 3));
    glm::vec3 moved = b->position();
    ASSERT_TRUE(b->SetParent(nullptr));
    ExpectNear(b->position(), moved);
    EXPECT_EQ(a->childCount(), 0);
    EXPECT_EQ(s.roots().size(), 2u);
}

TEST(Transform, ParentingUnderOwnDescendantIsRefused) {
    Scene s;
    auto* a = s.CreateObject("a")->transform();
    auto* b = s.CreateObject("b", 0, a)->transform();
    engine::LogCapture log;
    // Accepting this would close a loop between a and b, and a walk up the parents would never
    // reach a root.
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "descendant"));
}

TEST(Transform, ParentingUnderInactiveObjectDeactivates) {
    Scene s;
    auto* off = s.CreateObject("off");
    off->SetActive(false);
    auto* o = s.CreateObject("o");
    o->transform()->SetParent(off->transform());
    // The object's own flag is untouched; the inactive state comes from the parent alone.
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
}

TEST(Transform, LookRotationPointsForwardAlongDirection) {
    struct Case {
        glm::vec3 dir;
    };
    // The directions need not be unit length. Straight up is the hard case: it is parallel to the
    // up axis, so a cross product with that axis is zero and gives no sideways direction.
    for (Case c :
         {Case{{0, 0, 1}}, Case{{1, 0, 0}}, Case{{-3, 0, -3}}, Case{{0, 1, 0}}, Case{{0.2f, -5, 0}}}) {
        glm::quat q = engine::LookRotation(c.dir);
        ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.dir));
        // A level direction is the one case where up can stay exactly +Y; when forward tilts, up
        // must tilt with it.
        if (std::abs(c.dir.y) < 1e-6f) ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});  // stays upright
    }
    // A zero vector has no heading and cannot be normalized; the answer is the identity rotation,
    // not NaN.
    glm::quat id = engine::LookRotation({0, 0, 0});
    EXPECT_FLOAT_EQ(id.w, 1.0f);
}

TEST(Transform, ForwardSetAndLookAtAndLocalToWorldDirection) {
    Scene s;
    auto* t = s.CreateObject("t")->transform();
    t->SetPosition({1, 0, 1});
    t->SetForward({-1, 0, 0});
    ExpectNear(t->forward(), {-1, 0, 0});
    // Facing -X turns local -Z to world +X and leaves Y alone. The position (1, 0, 1) is not
    // added, and the length is kept.
    ExpectNear(t->TransformDirection({0, 1.7f, -1}), {1, 1.7f, 0});  // up and backwards
    // LookAt takes a world point, not a direction: from (1, 0, 1) to (1, 0, 5) is straight along
    // +Z.
    t->LookAt(glm::vec3(1, 0, 5));
    ExpectNear(t->forward(), {0, 0, 1});
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(0, 90, 0), glm::vec3(30, 200, 10), glm::vec3(350, 45, 0)}) {
        glm::quat q = engine::EulerToQuat(e);
        glm::vec3 back = engine::QuatToEuler(q);
        glm::quat q2 = engine::EulerToQuat(back);
        // Rotations are compared, not angles, because 350 and -10 degrees are the same turn. The
        // absolute value is there because q and -q are also the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f);
    }
    ExpectNear(engine::QuatToEuler(engine::LookRotation({1, 0, 0})), {0, 90, 0});
}

TEST(Transform, WorldMatrixRecomputedOnlyWhenDirty) {
    Scene s;
    auto* p = s.CreateObject("p")->transform();
    auto* c = s.CreateObject("c", 0, p)->transform();
    unsigned v = c->poseVersion();
    c->position();
    EXPECT_EQ(c->poseVersion(), v);
    p->SetPosition({0, 1, 0});
    // Nothing was called on the child itself; its version must still show that the parent moved.
    EXPECT_NE(c->poseVersion(), v);
    ExpectNear(c->position(), {0, 1, 0});
}

// A move marks only the moved transform; descendants read later still see every ancestor's change,
// through any depth, and their version changes once between two reads however many moves came.
TEST(Transform, DescendantsReadLateSeeEveryAncestorMove) {
    Scene s;
    auto* root = s.CreateObject("root")->transform();
    auto* mid = s.CreateObject("mid", 0, root)->transform();
    auto* leaf = s.CreateObject("leaf", 0, mid)->transform();
    leaf->SetLocalPosition({0, 0, 1});
    const unsigned v0 = leaf->poseVersion();
    root->SetPosition({1, 0, 0});
    root->SetPosition({2, 0, 0});
    mid->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    const unsigned v1 = leaf->poseVersion();
    // Three moves on two different ancestors lie between the reads, yet they count as one change.
    EXPECT_EQ(v1, v0 + 1);
    // The turn of mid takes the leaf's local +Z to +X, so root's 2 plus 1 gives 3. Doubling root's
    // scale below makes it 2 + 2 * 1 = 4.
    ExpectNear(leaf->position(), {3, 0, 0});
    EXPECT_EQ(leaf->poseVersion(), v1);
    ExpectNear(mid->position(), {2, 0, 0});  // the middle read after the leaf: nothing left stale
    root->SetLocalScale({2, 2, 2});
    ExpectNear(leaf->position(), {4, 0, 0});
    // Moved under another parent that has made as many moves: the leaf still follows its new parent.
    auto* other = s.CreateObject("other")->transform();
    other->SetPosition({0, 5, 0});
    other->SetPosition({0, 6, 0});
    ASSERT_TRUE(leaf->SetParent(other, /*worldPositionStays=*/false));
    // The local offset (0, 0, 1) is kept and the old world place is dropped; other has no turn, so
    // the offset is simply added to (0, 6, 0).
    ExpectNear(leaf->position(), {0, 6, 1});
    other->SetPosition({0, 7, 0});
    ExpectNear(leaf->position(), {0, 7, 1});
}

}  // namespace
