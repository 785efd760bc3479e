// Behaviour callbacks: creation, enabling, start before the first update, update before late update,
// teardown, and the execution order between types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {
using engine::Behaviour;
using engine::GameObject;
using engine::Scene;

// Shared by the recorders below, which append "tag.Callback" as they run. Tests compare the whole
// vector, so a missing, extra or reordered call fails them. A scene that goes out of scope at the
// end of a test may still append, which is why the fixture clears the log before each test.
std::vector<std::string> g_log;

// The number makes each instantiation a type of its own with the same body, so a registry can give
// A and B different execution orders while the log tells them apart as "R1" and "R2".
template <int N>
class Recorder : public Behaviour {
  public:
    std::string tag = std::string("R").append(std::to_string(N));

  protected:
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};
using A = Recorder<1>;
using B = Recorder<2>;

// Time moves first, so everything in the frame sees the new time. Starts run ahead of updates, and
// removal comes last, so an object destroyed in an update still gets its late update. Routines are
// not stepped here.
void Frame(Scene& s) {
    engine::Time::BeginFrame(0.02f);
    s.RunStarts();
    s.RunUpdate();
    s.RunLateUpdate();
    s.EndOfFrame();
}

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        // The clock is shared by all tests; the delayed destroy below counts its frames from zero.
        engine::Time::Reset();
    }
};

TEST_F(Lifecycle, CreationThenStartBeforeFirstUpdateThenLateUpdate) {
    Scene s;
    GameObject* o = s.CreateObject("o");
    o->AddComponent<A>();
    // Both callbacks ran inside AddComponent, before any frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable"}));
    Frame(s);
    // The second frame shows that Start is not repeated.
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable", "R1.Start", "R1.Update",
                                               "R1.LateUpdate", "R1.Update", "R1.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectIsAwokenWhenFirstActivated) {
    Scene s;
    GameObject* parent = s.CreateObject("p");
    // Deactivated before the child exists, so the child's behaviour is added under an inactive
    // parent and even Awake is held back.
    parent->SetActive(false);
    GameObject* child = s.CreateObject("c", 0, parent->transform());
    child->AddComponent<A>();
    Frame(s);
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    Frame(s);
    parent->SetActive(false);
    // OnDisable is logged by SetActive itself, as no frame follows it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable", "R1.Start", "R1.Update",
                                               "R1.LateUpdate", "R1.OnDisable"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    Scene s;
    auto* a = s.CreateObject("o")->AddComponent<A>();
    // Awake and OnEnable have already run by now, so this adds OnDisable, and the Start still owed
    // waits until the behaviour is enabled again.
    a->SetEnabled(false);
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable", "R1.OnDisable"}));
    g_log.clear();
    a->SetEnabled(true);
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.OnEnable", "R1.Start", "R1.Update", "R1.LateUpdate"}));
}

TEST_F(Lifecycle, ExecutionOrderDecidesBetweenTypesWhateverTheCreationOrder) {
    engine::BehaviourRegistry registry;
    registry.Add<A>("A");
    registry.Add<B>("B");
    // Returns the names it could not place, so empty means that all were known. B at -10 goes
    // ahead of A, which has no order set.
    EXPECT_TRUE(registry.SetExecutionOrder({{"B", -10}}).empty());
    Scene s("", &registry);
    // The batch holds Awake back until EndBatch, when both objects exist and can be sorted.
    // Without it A would wake inside its own AddComponent, ahead of B.
    s.BeginBatch();
    s.CreateObject("first")->AddComponent<A>();
    s.CreateObject("second")->AddComponent<B>();
    s.EndBatch();
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R2.Awake", "R2.OnEnable", "R1.Awake", "R1.OnEnable",
                                               "R2.Start", "R1.Start", "R2.Update", "R1.Update",
                                               "R2.LateUpdate", "R1.LateUpdate"}));
    EXPECT_EQ(registry.SetExecutionOrder({{"Missing", 1}}), std::vector<std::string>{"Missing"});
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameAndAfterDelay) {
    Scene s;
    GameObject* now = s.CreateObject("now");
    now->AddComponent<A>();
    GameObject* later = s.CreateObject("later");
    later->AddComponent<B>();
    GameObject* child = s.CreateObject("child", 0, now->transform());
    s.Destroy(now);
    // Due at t = 0.05. Frames end at 0.02, 0.04 and 0.06, so the third is the first to reach it.
    s.Destroy(later, 0.05f);
    EXPECT_EQ(s.Find("now"), now);  // still there until the end of the frame
    EXPECT_EQ(s.Find("now/child"), child);
    // A frame without updates: the start of "later" happens here and is cleared from the log with
    // the teardown of "now", leaving only updates for the final comparison.
    engine::Time::BeginFrame(0.02f);
    s.RunStarts();
    s.EndOfFrame();
    EXPECT_EQ(s.Find("now"), nullptr);
    // The child went with its parent; only "later" remains.
    EXPECT_EQ(s.objectCount(), 1u);
    g_log.clear();
    Frame(s);  // t = 0.04
    EXPECT_NE(s.Find("later"), nullptr);
    Frame(s);  // t = 0.06
    EXPECT_EQ(s.Find("later"), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R2.Update", "R2.LateUpdate", "R2.Update", "R2.LateUpdate",
                                               "R2.OnDisable", "R2.OnDestroy"}));
}

TEST_F(Lifecycle, ABehaviourDestroyedBeforeItStartsLeavesTheOthersToStart) {
    Scene s;
    s.CreateObject("gone")->AddComponent<A>();
    s.CreateObject("stays")->AddComponent<B>();
    s.CreateObject("also")->AddComponent<A>();
    // Removed after Awake but before any RunStarts, so its entry among the pending starts must go
    // without disturbing the two behind it.
    s.Destroy(s.Find("gone"));
    s.EndOfFrame();
    g_log.clear();
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R2.Start", "R1.Start", "R2.Update", "R1.Update",
                                               "R2.LateUpdate", "R1.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingTwiceOrWithAParentIsHarmless) {
    Scene s;
    GameObject* p = s.CreateObject("p");
    GameObject* c = s.CreateObject("c", 0, p->transform());
    c->AddComponent<A>();
    s.Destroy(c);
    s.Destroy(p);
    // A delayed request for an object already due this frame must neither postpone its removal nor
    // act on it later.
    s.Destroy(c, 1.0f);
    s.EndOfFrame();
    EXPECT_EQ(s.objectCount(), 0u);
    EXPECT_EQ(g_log.back(), "R1.OnDestroy");
}

// A behaviour that does scene work from its callbacks.
class Spawner : public Behaviour {
  protected:
    // The object stays valid until the end of the frame, so it can spawn and then destroy itself
    // within one call.
    void Update() override {
        if (!done) scene()->CreateObject("spawned")->AddComponent<A>();
        done = true;
        scene()->Destroy(gameObject());
    }
    bool done = false;
};

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartNextFrame) {
    Scene s;
    s.CreateObject("spawner")->AddComponent<Spawner>();
    Frame(s);
    // Awake and OnEnable ran inside the spawner's Update. This frame's starts had already passed,
    // so the new object gets neither Start nor any update until the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable"}));
    Frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"R1.Awake", "R1.OnEnable", "R1.Start", "R1.Update",
                                               "R1.LateUpdate"}));
}

TEST_F(Lifecycle, SceneReplacementTearsDownOldThenBuildsNewAtEndOfFrame) {
    engine::SceneManager manager([](const std::string& name, Scene& scene, engine::LoadErrors& errors) {
        if (name == "broken") {
            errors.push_back({"broken.json", "/objects", "bad"});
            // Made before the failure is reported, to show that a half-built scene is dropped
            // without its behaviours ever waking.
            scene.CreateObject("half")->AddComponent<B>();
            return false;
        }
        auto* r = scene.CreateObject(name)->AddComponent<A>();
        // The tag is set after AddComponent, yet the log shows "one.Awake" and not "R1.Awake": the
        // manager holds the callbacks back until this function has returned.
        r->tag = name;
        return true;
    });
    ASSERT_TRUE(manager.LoadNow("one"));
    EXPECT_EQ(Scene::Current(), manager.scene());
    engine::Time::BeginFrame(0.02f);
    manager.Update();
    manager.LoadScene("two");
    EXPECT_EQ(manager.scene()->name(), "one");  // not before the end of the frame
    manager.EndOfFrame();
    EXPECT_EQ(manager.scene()->name(), "two");
    manager.Update();
    // The old scene is fully torn down before the first Awake of the new one. No LateUpdate
    // appears, as only the manager's Update is called.
    EXPECT_EQ(g_log, (std::vector<std::string>{"one.Awake", "one.OnEnable", "one.Start", "one.Update",
                                               "one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable",
                                               "two.Start", "two.Update"}));
    g_log.clear();
    manager.LoadScene("broken");
    manager.EndOfFrame();
    EXPECT_EQ(manager.scene()->name(), "two");  // the old scene stays; nothing of the broken one ran
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(manager.failedLoads(), 1);
}

class Pusher : public Behaviour {
  public:
    int pushes = 0, steps = 0;
    void Go() {
        // Returning true asks for another step. The counter lives in the closure, so each Go
        // starts afresh: step one takes frame from 0 to 1, counts a push and goes on; step two
        // takes it to 2 and ends. The lambda captures this, so it must not be stepped once the
        // behaviour is gone.
        StartRoutine([this, frame = 0]() mutable {
            ++steps;
            if (frame++ == 0) ++pushes;
            return frame < 2;  // the first step, then one more frame
        });
    }
};

TEST_F(Lifecycle, RoutinesStepEachFrameUntilDoneOrDeactivated) {
    Scene s;
    auto* p = s.CreateObject("p")->AddComponent<Pusher>();
    p->Go();
    EXPECT_EQ(p->steps, 1);  // the first step runs at once
    s.RunRoutines();
    // The routine ended in the call before, so this one adds no step.
    s.RunRoutines();
    EXPECT_EQ(p->steps, 2);
    EXPECT_EQ(p->pushes, 1);
    p->Go();
    // Go has just made step 3. Deactivating drops the rest of the routine and reactivating does
    // not resume it, otherwise the count would reach 4.
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    s.RunRoutines();
    EXPECT_EQ(p->steps, 3);  // deactivation stopped it
    // Leaves a routine with one step to go when its object is freed.
    p->Go();
    s.Destroy(p->gameObject());
    s.EndOfFrame();
    s.RunRoutines();  // nothing left to step, nothing dangling
}

}  // namespace

namespace {

// Overrides no Update, so it shows that the late pass keeps its own account of who takes part.
class LateOnly : public engine::Behaviour {
  public:
    int lates = 0;

  protected:
    void LateUpdate() override { ++lates; }
};

TEST_F(Lifecycle, ATypeWithOnlyALateUpdateKeepsItThroughDeactivationAndBack) {
    Scene s;
    GameObject* o = s.CreateObject("o");
    auto* late = o->AddComponent<LateOnly>();
    o->AddComponent<A>();
    Frame(s);
    Frame(s);
    o->SetActive(false);
    Frame(s);
    o->SetActive(true);
    Frame(s);
    // Four frames ran and the object was inactive in the third, so both behaviours count 3.
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "R1.Update"), 3);
    EXPECT_TRUE(late->isActiveAndEnabled());
    late->SetEnabled(false);
    EXPECT_FALSE(late->isActiveAndEnabled());
    Frame(s);
    EXPECT_EQ(late->lates, 3);
}

}  // namespace
