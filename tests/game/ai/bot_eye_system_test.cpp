// Vision: what enters and leaves an eye, the nearest usable target picked on request (ties to the
// earlier entry, the dead and the vanished pruned), and a dying current target noticed on its own.
#include "game/ai/bot_eye_system.h"

#include <gtest/gtest.h>

#include "ai_world.h"
#include "engine/core/log.h"

namespace {

using namespace client;
using client::testing::AiWorld;
using Fighter = AiWorld::Fighter;

// Runs the eye system without the enemy brain, so a target is picked only when a test or the eye
// itself sets the request.
class EyeTest : public ::testing::Test {
  protected:
    EyeTest() {
        // The announcement is removed at the start of a frame and can therefore be read after the
        // run that made it. Found and lost events are removed after the eye has handled them, so
        // each is handled once.
        w.AddFromLevel({"removal of EyeAreaUpdateTargetEvent", "BotEyeSystem", "removal of BotEyeLostTargetEvent",
                        "removal of BotEyeFoundTargetEvent"});
        w.Start();
        // The eye's owner stands at the origin, so the positions of the other characters give
        // their distances directly.
        me = w.MakeFighter("Me", {0, 0, 0});
    }
    // Looked up anew on every call, so no reference is held while a test makes more characters
    // with an EyeArea of their own.
    EyeArea& eye() { return me.eyeArea(); }
    void Request() { eye().needUpdateTarget = true; }
    // The target the last run announced, or a null entity when it announced none.
    ecs::Entity Announced() {
        // The first entry may be read only when the filter is not empty. The null entity returned
        // otherwise equals no living target.
        auto& f = w.world.GetFilter<ecs::Inc<EyeAreaUpdateTargetEvent>>();
        return f.IsEmpty() ? ecs::Entity{} : f.Get1(0).currentTarget.entity;
    }
    void Frame() { w.Frame(0.02f); }
    // Both enter the eye in one frame, and the next frame picks between them.
    void SeeAndPick(const Fighter& a, const Fighter& b) {
        // The order of the two calls is the order of the entries, which decides ties. The request
        // waits for the second frame so that listing and picking stay separate steps.
        AiWorld::See(me, a);
        AiWorld::See(me, b);
        Frame();
        Request();
        Frame();
    }

    AiWorld w;
    Fighter me;
};

TEST_F(EyeTest, FoundTargetsAreListedButPickedOnlyOnRequest) {
    const Fighter a = w.MakeFighter("A", {0, 0, 4});
    const Fighter b = w.MakeFighter("B", {0, 0, 2});
    AiWorld::See(me, a);
    AiWorld::See(me, b);
    // Both notifications add to one component on the owner's entity. A second enter must not
    // replace the first, or A would be lost.
    ASSERT_EQ(me.entity.Get<BotEyeFoundTargetEvent>().colliders.size(), 2u) << "one list per frame";
    Frame();
    ASSERT_EQ(eye().visibleTargets.size(), 2u);
    EXPECT_EQ(eye().visibleTargets[0].entity, a.entity);
    EXPECT_EQ(eye().visibleTargets[0].transform, a.object->transform());
    EXPECT_TRUE(eye().hasTargets);
    EXPECT_FALSE(eye().isAliveCurrentTarget);
    EXPECT_EQ(eye().currentTarget.transform, me.object->transform()) << "still pointing at its owner";

    Request();
    Frame();
    EXPECT_TRUE(eye().isAliveCurrentTarget);
    EXPECT_FALSE(eye().needUpdateTarget);
    EXPECT_EQ(eye().currentTarget.entity, b.entity) << "the nearer one";
    EXPECT_EQ(eye().currentTarget.collider, b.body);
    EXPECT_EQ(Announced(), b.entity);
    Frame();
    EXPECT_EQ(w.Count<EyeAreaUpdateTargetEvent>(), 0) << "announced once";
}

// Both stand 3 units away on opposite sides. A later entry must be strictly nearer to replace the
// current best, so the first one stays.
TEST_F(EyeTest, TiesGoToTheEarlierEntry) {
    const Fighter a = w.MakeFighter("A", {3, 0, 0});
    const Fighter b = w.MakeFighter("B", {-3, 0, 0});
    SeeAndPick(a, b);
    EXPECT_EQ(eye().currentTarget.entity, a.entity);
}

// Dead next to each other and last, a character whose entity is gone among them: all go in one
// request, and the living entry moved into a freed place still takes part in the choice.
TEST_F(EyeTest, OneRequestPrunesTheDeadAndTheVanishedAndStillSeesWhatMovedIntoTheirPlaces) {
    // The dead and the vanished stand at distance 1, nearer than any living character, so one left
    // in the list would win the choice.
    const Fighter dead1 = w.MakeFighter("Dead1", {0, 0, 1});
    const Fighter far = w.MakeFighter("Far", {0, 0, 6});
    const Fighter dead2 = w.MakeFighter("Dead2", {0, 0, 1});
    const Fighter gone = w.MakeFighter("Gone", {0, 0, 1});
    const Fighter near = w.MakeFighter("Near", {0, 0, 2});
    const Fighter dead3 = w.MakeFighter("Dead3", {0, 0, 1});
    // The order of entry matters. Filling each freed place from the end turns dead1, far, dead2,
    // gone, near, dead3 into near, far. Moving on without looking at the moved entry would keep a
    // dead one or miss near.
    for (const Fighter* f : {&dead1, &far, &dead2, &gone, &near, &dead3}) AiWorld::See(me, *f);
    Frame();
    // They die only after the frame that listed them, so it is the request that has to remove
    // them.
    for (const Fighter* f : {&dead1, &dead2, &dead3}) f->entity.Get<DieFlag>();
    gone.entity.Destroy();
    Request();
    Frame();
    ASSERT_EQ(eye().visibleTargets.size(), 2u);
    EXPECT_EQ(eye().currentTarget.entity, near.entity) << "moved from the end into the first place";
    EXPECT_TRUE(eye().isAliveCurrentTarget);
    EXPECT_TRUE(eye().hasTargets);
}

TEST_F(EyeTest, ARequestWithNothingUsableEmptiesTheListAndAnnouncesNothing) {
    const Fighter a = w.MakeFighter("A", {0, 0, 2});
    const Fighter b = w.MakeFighter("B", {0, 0, 3});
    SeeAndPick(a, b);
    a.entity.Get<DieFlag>();
    b.entity.Get<DieFlag>();
    Request();
    Frame();
    EXPECT_TRUE(eye().visibleTargets.empty());
    EXPECT_FALSE(eye().isAliveCurrentTarget);
    EXPECT_FALSE(eye().hasTargets);
    EXPECT_FALSE(eye().needUpdateTarget);
    EXPECT_EQ(w.Count<EyeAreaUpdateTargetEvent>(), 0);
    // Since the old entry stays, currentTarget means a usable target only while
    // isAliveCurrentTarget is set.
    EXPECT_EQ(eye().currentTarget.entity, a.entity) << "the old choice is kept";
}

TEST_F(EyeTest, ARequestOnAnEmptyListClearsTheFlags) {
    // Both flags are set by hand although the list is empty, so the request must clear them itself
    // and not merely leave them alone.
    eye().hasTargets = true;
    eye().isAliveCurrentTarget = true;
    Request();
    Frame();
    EXPECT_FALSE(eye().needUpdateTarget);
    EXPECT_FALSE(eye().isAliveCurrentTarget);
    EXPECT_FALSE(eye().hasTargets);
    EXPECT_EQ(eye().currentTarget.transform, me.object->transform());
    EXPECT_EQ(w.Count<EyeAreaUpdateTargetEvent>(), 0);
}

// The first frame after the death only clears the alive flag and raises the request. The second
// serves that request, removes A and announces B, so for one frame there is no usable target.
TEST_F(EyeTest, ACurrentTargetThatDiesIsNoticedWithoutARequestAndReplacedAFrameLater) {
    const Fighter a = w.MakeFighter("A", {0, 0, 2});
    const Fighter b = w.MakeFighter("B", {0, 0, 4});
    SeeAndPick(a, b);
    ASSERT_EQ(eye().currentTarget.entity, a.entity);
    a.entity.Get<DieFlag>();
    Frame();
    EXPECT_FALSE(eye().isAliveCurrentTarget);
    EXPECT_TRUE(eye().needUpdateTarget);
    EXPECT_EQ(w.Count<EyeAreaUpdateTargetEvent>(), 0);
    Frame();
    EXPECT_TRUE(eye().isAliveCurrentTarget);
    EXPECT_EQ(eye().currentTarget.entity, b.entity);
    EXPECT_EQ(Announced(), b.entity);
}

// A character whose entity is gone would otherwise be picked, dropped the next frame and picked again
// for as long as it stays in the volume.
TEST_F(EyeTest, ATargetWhoseEntityIsGoneIsNeverPickedAgain) {
    const Fighter gone = w.MakeFighter("Gone", {0, 0, 2});
    AiWorld::See(me, gone);
    Frame();
    // The entity goes while its object and collider stay in the scene, and no exit is sent, so the
    // eye must find out from the entity itself.
    gone.entity.Destroy();
    int announced = 0;
    for (int frame = 0; frame < 6; ++frame) {
        if (!eye().isAliveCurrentTarget) Request();  // as the AI asks while it sees something
        Frame();
        // Added up after every frame because the next one removes the event. A total taken at the
        // end would miss an early announcement.
        announced += w.Count<EyeAreaUpdateTargetEvent>();
    }
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(eye().hasTargets);
    EXPECT_TRUE(eye().visibleTargets.empty());
}

TEST_F(EyeTest, LeavingRemovesOnlyItsOwnEntryAndDropsTheCurrentTargetOnlyIfItWasIt) {
    const Fighter a = w.MakeFighter("A", {0, 0, 2});
    const Fighter b = w.MakeFighter("B", {0, 0, 4});
    SeeAndPick(a, b);
    // B is listed but not current, so its leaving must not touch the choice of A.
    AiWorld::Unsee(me, b);
    Frame();
    ASSERT_EQ(eye().visibleTargets.size(), 1u);
    EXPECT_EQ(eye().visibleTargets[0].entity, a.entity);
    EXPECT_TRUE(eye().isAliveCurrentTarget);
    EXPECT_TRUE(eye().hasTargets);

    // Leaving differs from dying: a current target that dies raises a new request by itself, one
    // that walks out does not.
    AiWorld::Unsee(me, a);
    Frame();
    EXPECT_FALSE(eye().isAliveCurrentTarget);
    EXPECT_FALSE(eye().needUpdateTarget) << "the AI decides whether to ask again";
    EXPECT_FALSE(eye().hasTargets);
}

// Entries are not merged by character, so enters and leaves must balance. A leave that removed
// every match would lose someone who is still in sight.
TEST_F(EyeTest, TwoEntersGiveTwoEntriesAndOneLeaveRemovesOne) {
    const Fighter a = w.MakeFighter("A", {0, 0, 2});
    AiWorld::See(me, a);
    Frame();
    AiWorld::See(me, a);
    Frame();
    EXPECT_EQ(eye().visibleTargets.size(), 2u);
    AiWorld::Unsee(me, a);
    Frame();
    EXPECT_EQ(eye().visibleTargets.size(), 1u);
    EXPECT_TRUE(eye().hasTargets);
}

// Found and lost events arrive in the same run, and the found ones must be handled first. The
// other way round, the leave would match nothing and the entry added after it would stay for good.
TEST_F(EyeTest, ACharacterThatCameAndWentBetweenTwoFramesLeavesNoEntry) {
    const Fighter a = w.MakeFighter("A", {0, 0, 2});
    AiWorld::See(me, a);
    AiWorld::Unsee(me, a);
    Frame();
    EXPECT_TRUE(eye().visibleTargets.empty());
    EXPECT_FALSE(eye().hasTargets);
    EXPECT_EQ(w.Count<BotEyeFoundTargetEvent>() + w.Count<BotEyeLostTargetEvent>(), 0)
        << "dropped after one run";
}

TEST_F(EyeTest, AColliderThatIsNoCharacterIsIgnoredWithOneWarning) {
    engine::GameObject* rock = w.scene.CreateObject("Rock");
    auto* collider = rock->AddComponent<engine::SphereCollider>();
    // The capture starts before the first contact, because only that contact logs the warning.
    engine::LogCapture log;
    me.eye->SendTriggerEnter(*collider);
    Frame();
    // Neither the exit of a collider that was never listed nor its second entry may add another
    // warning.
    me.eye->SendTriggerExit(*collider);
    me.eye->SendTriggerEnter(*collider);
    Frame();
    EXPECT_TRUE(eye().visibleTargets.empty());
    EXPECT_FALSE(eye().hasTargets);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "BotEye| Rock reached an eye but has no CharacterView"),
              1);
}

}  // namespace
