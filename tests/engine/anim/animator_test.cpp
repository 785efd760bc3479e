// The Animator behaviour on a figure of parts: poses, events to named operations, root motion.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/internal/anim_module.h"
#include "engine/anim/controller_library.h"
#include "engine/anim/named_operations.h"
#include "engine/core/log.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "support/temp_folder.h"

namespace {
using engine::Animator;
using engine::GameObject;

// Plays real controllers on small figures and checks what reaches their transforms, behaviours and
// log. Building a figure attaches an animator and optional listeners to a root with named parts;
// advancing time then moves the root or hands its motion to a receiver, poses the parts and calls
// operations by name. The controller folder and the operation table are global, so the folder must
// be set before a controller is loaded. The last test compiles scene files instead of playing
// them.
class Swings : public engine::Behaviour {
  public:
    int hits = 0;
    glm::quat armAtLastHit{1, 0, 0, 0};
    // Samples the arm from inside the event, in the middle of an advance, which is where a pose
    // made on demand could differ from one written at the end of each frame.
    void OnAnimatorMeleeAttack() {
        ++hits;
        armAtLastHit = transform()->Find("arm_r")->localRotation();
    }
};

// Its presence is enough to divert root motion. It only sums the deltas and never applies them, so
// the root has to stay exactly at the origin.
class Mover : public engine::Behaviour, public engine::RootMotionReceiver {
  public:
    glm::vec3 moved{0};
    void OnAnimatorMove(Animator& a) override { moved += a.deltaPosition(); }
};

// Root and animator are plain pointers to objects made through the scene, so they must not be used
// after the scene drops them. The parts all rest at height 1, which the pose test relies on.
struct Figure {
    engine::Scene scene{"test"};
    GameObject* root = nullptr;
    Animator* animator = nullptr;

    explicit Figure(const char* controller, bool withMover = false, bool withSwings = true) {
        engine::ControllerLibrary::Global().SetFolder(std::string(ECHO_SOURCE_DIR) + "/content/animators");
        // The operation table outlives each figure, so this flag, shared by all figures, keeps the
        // name from being added again.
        static bool registered = false;
        if (!registered) {
            engine::NamedOperations::Global().Add("OnAnimatorMeleeAttack", &Swings::OnAnimatorMeleeAttack);
            registered = true;
        }
        // The batch stays open until the controller name and the listeners are set, so the figure
        // is complete when it closes.
        scene.BeginBatch();
        root = scene.CreateObject("clone");
        for (const char* part : {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r"})
            scene.CreateObject(part, 0, root->transform())->transform()->SetLocalPosition({0, 1, 0});
        animator = root->AddComponent<Animator>();
        animator->controller = controller;
        if (withMover) root->AddComponent<Mover>();
        if (withSwings) root->AddComponent<Swings>();
        scene.EndBatch();
    }
    void Play(float seconds, float dt = 1.0f / 60) {
        // The small margin absorbs rounding in the summed time, which could otherwise add a frame:
        // one second at 1/60 should give 60 steps. AdvanceAll is static and takes no figure, so
        // figures alive together advance together.
        for (float t = 0; t < seconds - 1e-5f; t += dt) Animator::AdvanceAll(dt);
    }
};

TEST(Animator, RunningClipMovesTheTransformAlongItsFacing) {
    Figure f("hero");
    // Turning by -90 degrees about Y takes +Z to -X, so forward motion should lower x and leave z
    // near zero.
    f.root->transform()->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));  // faces -X
    f.animator->SetBool("run", true);
    f.Play(1.0f);
    glm::vec3 p = f.root->transform()->position();
    EXPECT_LT(p.x, -3.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST(Animator, RootMotionGoesToTheReceiverInsteadOfTheTransform) {
    Figure f("hero", /*withMover=*/true);
    f.animator->SetBool("run", true);
    f.Play(1.0f);
    EXPECT_GT(f.root->GetComponent<Mover>()->moved.z, 3.0f);
    EXPECT_EQ(f.root->transform()->position(), glm::vec3(0));
}

TEST(Animator, PosesTheNamedPartsFromTheirRestPose) {
    Figure f("clone");
    f.animator->SetBool("run", true);
    f.Play(0.3f);
    auto* leg = f.root->transform()->Find("leg_l");
    EXPECT_GT(glm::degrees(glm::angle(leg->localRotation())), 10.0f) << "the leg swings while running";
    EXPECT_NEAR(leg->localPosition().y, 1.0f, 0.1f) << "offsets are added to the rest position";
}

TEST(Animator, EventsCallTheNamedOperationOnTheObjectsBehaviours) {
    Figure f("clone");
    f.animator->SetBool("attack", true);
    // 2.0 / 0.8 = 2.5 swings, so at least two hits are due.
    f.Play(2.0f);  // the swing lasts 0.8 s
    EXPECT_GE(f.root->GetComponent<Swings>()->hits, 2);
    f.root->GetComponent<Swings>()->SetEnabled(false);
    int before = f.root->GetComponent<Swings>()->hits;
    // Capturing starts after the behaviour is disabled. The second play again spans more than one
    // swing, yet the warning must appear once, not once per event.
    engine::LogCapture log;
    f.Play(2.0f);
    EXPECT_EQ(f.root->GetComponent<Swings>()->hits, before) << "a disabled behaviour hears no events";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "event \"OnAnimatorMeleeAttack\" of controller \"clone\" reaches no behaviour"),
              1);
}

// The parts' poses are made when a part is read; what reads one sees what a write at every frame's
// end would have left there: mid-play (an event) the pose of the frame before, after the animator has
// gone its last pose.
TEST(Animator, APartReadLateOrMidPlayShowsThePoseOfTheLastFrameThatEnded) {
    // Both figures get the same input and the same advances. The twin's arm is read after every
    // frame, giving the reference for the watched arm, which is read only at hits.
    Figure watched("clone"), twin("clone");
    for (Figure* f : {&watched, &twin}) f->animator->SetBool("attack", true);
    auto* twinArm = twin.root->transform()->Find("arm_r");
    auto* swings = watched.root->GetComponent<Swings>();
    glm::quat twinBefore = twinArm->localRotation();
    int hits = 0;
    // 120 frames of 1/60 s make 2 s, enough for two swings of 0.8 s; the loop ends early at the
    // second hit.
    for (int frame = 0; frame < 120 && hits < 2; ++frame) {
        Animator::AdvanceAll(1.0f / 60);  // nothing reads the watched figure's parts but its hits
        if (swings->hits > hits) {
            hits = swings->hits;
            EXPECT_EQ(swings->armAtLastHit, twinBefore) << "frame " << frame;
        }
        // Updated after the comparison, so during the next advance it still holds the pose from
        // the end of the previous frame.
        twinBefore = twinArm->localRotation();
    }
    ASSERT_EQ(hits, 2);
    auto* arm = watched.root->transform()->Find("arm_r");
    // Detaching the arm keeps it out of the root's hierarchy, so it can still be read after the
    // root is destroyed.
    ASSERT_TRUE(arm->SetParent(nullptr));  // thrown off, as a death may do
    Animator::AdvanceAll(1.0f / 60);
    watched.scene.Destroy(watched.root);
    // The arm is first read after this call, so its final pose must survive the animator that made
    // it.
    watched.scene.EndOfFrame();
    EXPECT_EQ(arm->localRotation(), twinArm->localRotation()) << "the pose of the animator's last frame";
}

TEST(Animator, DisabledAnimatorNeitherPlaysNorMoves) {
    Figure f("hero");
    f.animator->SetBool("run", true);
    f.animator->SetEnabled(false);
    f.Play(0.5f);
    EXPECT_EQ(f.root->transform()->position(), glm::vec3(0));
    // The run flag is not set again: the value given before disabling must still drive the clip.
    f.animator->SetEnabled(true);
    f.Play(0.5f);
    EXPECT_GT(f.root->transform()->position().z, 1.0f);
}

TEST(Animator, UnknownControllerIsLoggedAndLeavesAnInertAnimator) {
    // Capture has to begin before the figure is built, or an error logged during construction
    // would be missed.
    engine::LogCapture log;
    Figure f("no_such_controller");
    f.animator->SetBool("run", true);
    f.Play(0.2f);
    EXPECT_EQ(f.animator->runtime(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no_such_controller.json: cannot open the file"));
}

// A figure that would never move is refused with the file that names its controller.
TEST(Animator, AControllerThatCannotBeReadRefusesTheFileNamingIt) {
    // No figure is built in this test, so it sets the global folder itself instead of depending on
    // an earlier test.
    engine::ControllerLibrary::Global().SetFolder(std::string(ECHO_SOURCE_DIR) + "/content/animators");
    engine::BehaviourRegistry registry;
    engine::AnimModule::Register(registry);
    testing_support::TempFolder folder;
    const std::filesystem::path root = folder.path();
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "ok.json")
        << R"({"objects": [{"behaviours": [{"type": "Animator", "controller": "clone"}]}]})";
    std::ofstream(root / "scenes" / "bad.json")
        << R"({"objects": [{"behaviours": [{"type": "Animator", "controller": "no_such_controller"}]}]})";
    engine::Content content(root, &registry);
    engine::LoadErrors errors;
    EXPECT_TRUE(content.CompileScene("ok", errors));
    // The same error list serves both compiles; finding it empty here ties the single error below
    // to the bad scene.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(content.CompileScene("bad", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The place is a path into the JSON, leading to the controller field of the first behaviour of
    // the first object.
    EXPECT_EQ(errors[0].place, "/objects/0/behaviours/0/controller");
    EXPECT_NE(errors[0].message.find("animator controller \"no_such_controller\": "), std::string::npos);
    EXPECT_NE(errors[0].message.find("no_such_controller.json: cannot open the file"), std::string::npos)
        << errors[0].message;
}

}  // namespace
