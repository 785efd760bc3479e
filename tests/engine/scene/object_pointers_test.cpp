// Pointers kept into scene objects from outside: the scene asks the keepers before it frees an
// object, its children or a torn-down scene's objects, and stops the program naming both sides.
#include "engine/scene/object_pointers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug_check.h"
#include "engine/scene/behaviour_registry.h"
#include "engine/scene/scene.h"

namespace {
using engine::GameObject;

// These tests register a keeper that holds one raw pointer, then free the object behind it and
// watch what the scene does. When objects are about to go, each keeper is handed a DyingObjects
// and answers with a description if its pointer leads into them. Marker gives that description a
// behaviour name to show.
class Marker : public engine::Behaviour {};

// Keeps one pointer, to a transform or a behaviour.
class OneKeeper : public engine::ObjectPointerKeeper {
  public:
    // Registration lasts exactly as long as the keeper, so no destroyed keeper stays on the list
    // to be asked.
    OneKeeper() { engine::ObjectPointerKeepers::Add(*this); }
    ~OneKeeper() override { engine::ObjectPointerKeepers::Remove(*this); }
    std::string FindPointerInto(const engine::DyingObjects& dying) const override {
        // The transform is looked at first and the behaviour only when there is no transform. An
        // empty string means nothing dying is pointed at.
        std::string found = transform ? dying.Find(transform) : behaviour ? dying.Find(behaviour) : "";
        return found.empty() ? "" : "the test keeper points at " + found;
    }
    const engine::Transform* transform = nullptr;
    const engine::Behaviour* behaviour = nullptr;
};

// Built on first use and never deleted, so it outlives every scene that keeps its address.
engine::BehaviourRegistry& Registry() {
    static engine::BehaviourRegistry* registry = [] {
        auto* r = new engine::BehaviourRegistry();
        r->Add<Marker>("Marker");
        return r;
    }();
    return *registry;
}

TEST(ObjectPointers, DyingObjectsNameWhatAPointerPointsAt) {
    engine::Scene scene("s", &Registry());
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", 0, parent->transform());
    auto* marker = child->AddComponent<Marker>();
    GameObject* other = scene.CreateObject("Other");
    // The child is listed beside its parent; Other is left out, so a pointer to its transform must
    // give an empty answer.
    GameObject* const doomed[] = {parent, child};
    const engine::DyingObjects dying(doomed, Registry());
    EXPECT_EQ(dying.Find(parent), "\"Parent\"");
    EXPECT_EQ(dying.Find(child->transform()), "the Transform of \"Parent/Child\"");
    EXPECT_EQ(dying.Find(marker), "the Marker of \"Parent/Child\"");
    EXPECT_EQ(dying.Find(other->transform()), "");
}

TEST(ObjectPointers, AKeeperThatLetsGoFirstIsNoFault) {
    engine::Scene scene("s", &Registry());
    GameObject* parent = scene.CreateObject("Parent");
    OneKeeper keeper;
    keeper.transform = scene.CreateObject("Child", 0, parent->transform())->transform();
    // Cleared before EndOfFrame, which frees both objects, so the keeper has nothing to report.
    keeper.transform = nullptr;
    scene.Destroy(parent);
    scene.EndOfFrame();
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST(ObjectPointersDeathTest, AnObjectFreedWhileAPointerIsKeptStopsTheProgram) {
    if (!engine::kDebugChecks) GTEST_SKIP() << "the debug checks are off in Release builds";
#if GTEST_HAS_DEATH_TEST  // a WebAssembly build has no child process to die in
    // Only the parent is destroyed, but the child goes with it, and the pointer into the child
    // must be found.
    EXPECT_DEATH(
        {
            engine::Scene scene("s", &Registry());
            GameObject* parent = scene.CreateObject("Parent");
            OneKeeper keeper;
            keeper.transform = scene.CreateObject("Child", 0, parent->transform())->transform();
            scene.Destroy(parent);
            scene.EndOfFrame();
        },
        "the test keeper points at the Transform of \"Parent/Child\"");
    // The keeper is declared before the scene, so it is still registered while Teardown runs.
    EXPECT_DEATH(
        {
            OneKeeper keeper;
            engine::Scene scene("s", &Registry());
            keeper.behaviour = scene.CreateObject("Holder")->AddComponent<Marker>();
            scene.Teardown();
        },
        "the test keeper points at the Marker of \"Holder\"");
#endif
}

}  // namespace
