// Parts posed through a feed: whatever reads or writes the part sees what an eager write at Publish
// would have left there, and the feed and its parts may go in either order.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/pose_feed.h"
#include "engine/scene/scene.h"

namespace {
using engine::PoseFeed;
using engine::Scene;
using engine::Transform;

const glm::quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A figure at (10, 0, 0) with one arm at rest 1 m up, posed by a feed of one part.
struct Figure {
    Scene scene;
    Transform* root = scene.CreateObject("figure")->transform();
    Transform* arm = scene.CreateObject("arm", 0, root)->transform();
    PoseFeed* feed = PoseFeed::Create(1);

    Figure() {
        root->SetPosition({10, 0, 0});
        arm->SetLocalPosition({0, 1, 0});
        feed->Bind(0, arm, arm->localPosition(), arm->localRotation());
    }
    ~Figure() {
        if (feed) feed->Release();
    }
    void Pose(glm::vec3 offset, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        feed->SetPose(0, offset, rotation);
        feed->Publish();
    }
};

TEST(PoseFeed, EveryReadSeesTheLastPublishedPoseAndNothingBefore) {
    Figure f;
    f.feed->SetPose(0, {0, 0, 2}, kQuarterTurn);
    ExpectNear(f.arm->localPosition(), {0, 1, 0});  // not published yet
    const unsigned seen = f.arm->poseVersion();
    f.feed->Publish();
    EXPECT_NE(f.arm->poseVersion(), seen);
    ExpectNear(f.arm->position(), {10, 1, 2});
    ExpectNear(f.arm->forward(), {1, 0, 0});
    f.Pose({0, 0, -1});
    ExpectNear(f.arm->localPosition(), {0, 1, -1});
    EXPECT_NEAR(f.arm->localRotation().w, 1.0f, 1e-6f);
    ExpectNear(f.arm->TransformPoint({0, 0, 0}), {10, 1, -1});
}

TEST(PoseFeed, AWriteAfterPublishIsNotUndoneByThePendingPose) {
    Figure f;
    f.Pose({0, 0, 2});
    f.arm->SetLocalPosition({5, 5, 5});  // nobody read the published pose in between
    ExpectNear(f.arm->localPosition(), {5, 5, 5});
    ExpectNear(f.arm->position(), {15, 5, 5});
    f.Pose({0, 0, 3});  // the next frame's pose takes over again
    ExpectNear(f.arm->localPosition(), {0, 1, 3});
}

TEST(PoseFeed, ChildrenAndGrandchildrenOfAPartFollowItsPoseWithoutThePartBeingRead) {
    for (bool createdUnder : {true, false}) {
        SCOPED_TRACE(createdUnder ? "created under the part" : "moved under the part");
        Figure f;
        f.Pose({0, 0, 1});
        Transform* hand = createdUnder ? f.scene.CreateObject("hand", 0, f.arm)->transform()
                                       : f.scene.CreateObject("hand")->transform();
        if (!createdUnder) {
            ASSERT_TRUE(hand->SetParent(f.arm, false));
        }
        hand->SetLocalPosition({0, -1, 0});
        ExpectNear(hand->position(), {10, 0, 1});
        f.Pose({0, 0, 4});
        ExpectNear(hand->position(), {10, 0, 4});
        Transform* finger = f.scene.CreateObject("finger", 0, hand)->transform();
        ExpectNear(finger->position(), {10, 0, 4});
        f.Pose({0, 0, 5});
        ExpectNear(finger->position(), {10, 0, 5});
        ExpectNear(hand->position(), {10, 0, 5});
    }
}

TEST(PoseFeed, TheLastPoseOutlivesTheFeedsMakerAndAGonePartIsSkipped) {
    {
        Figure f;
        f.Pose({0, 0, 2});
        f.feed->Release();  // the animator goes first
        f.feed = nullptr;
        ExpectNear(f.arm->position(), {10, 1, 2});
    }
    Figure f;
    f.Pose({0, 0, 2});
    f.scene.Destroy(f.arm->gameObject());
    f.scene.EndOfFrame();  // the part goes first
    f.Pose({0, 0, 3});
}

TEST(PoseFeed, ATransformTwoFeedsPoseShowsTheLaterPublisher) {
    Figure f;
    PoseFeed* second = PoseFeed::Create(1);
    second->Bind(0, f.arm, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    second->SetPose(0, {7, 0, 0}, glm::quat(1, 0, 0, 0));
    f.Pose({0, 0, 2});
    second->Publish();
    ExpectNear(f.arm->localPosition(), {7, 0, 0});
    f.Pose({0, 0, 3});
    ExpectNear(f.arm->localPosition(), {0, 1, 3});
    second->Release();
}

}  // namespace
