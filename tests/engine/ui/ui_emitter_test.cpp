/*
 * Follows UI actions into an ECS world, where the emitter turns them into event entities that live
 * for one pass. The fixture adds a watching system first and attaches the emitter after it, so the
 * emitter's removal systems run behind the watcher. Events sent between passes are therefore seen
 * in the next Run and are gone when it returns. The last test puts a real canvas in front of the
 * emitter.
 */
#include "engine/ui/ui_emitter.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_events.h"

namespace engine {
namespace {

// Stands for a game system placed before the removal points: records what each pass sees.
struct ClickWatcher : ecs::System {
    ecs::Filter<ecs::Inc<UiClickEvent>> _clicks{this};
    ecs::Filter<ecs::Inc<UiPointerDownEvent>> _downs{this};
    ecs::Filter<ecs::Inc<UiDropEvent>> _drops{this};
    ecs::Inject<UiEmitter> _emitter{this};
    std::vector<std::string> seen;
    std::vector<ecs::Entity> entities;
    void Run() override {
        // Reads one kind after another, so the record is grouped as clicks, downs and drops,
        // whatever order they were sent in.
        for (int i : _clicks) {
            seen.push_back("click:" + _clicks.Get1(i).widgetName);
            // Keeps the handles so that a test can ask after the pass whether the entities are
            // dead.
            entities.push_back(_clicks.GetEntity(i));
        }
        for (int i : _downs) seen.push_back("down:" + _downs.Get1(i).widgetName);
        for (int i : _drops)
            seen.push_back("drop:" + _drops.Get1(i).widgetName + "<" + _drops.Get1(i).draggedName);
    }
};

struct EmitterWorld : ::testing::Test {
    // Must stay above systems, which is built from it; members are initialized in the order they
    // are declared.
    ecs::World world;
    ecs::Systems systems{world};
    ClickWatcher* watcher = nullptr;
    UiEmitter emitter;

    void SetUp() override {
        auto w = std::make_unique<ClickWatcher>();
        // The plain pointer has to be taken before the move below hands the watcher over to
        // systems.
        watcher = w.get();
        systems.Add(std::move(w));
        // If the emitter were attached before the watcher, its removal systems would run first and
        // the watcher would find nothing.
        emitter.Attach(systems, world);
        systems.Init();
    }
    void TearDown() override { systems.Destroy(); }
    std::vector<std::string> Pass() {
        // Clears the texts only; the entity handles stay for checks made after the pass.
        watcher->seen.clear();
        systems.Run();
        return watcher->seen;
    }
};

using Strings = std::vector<std::string>;

UiAction Act(UiActionKind kind, std::string_view widget, std::string_view other = {}) {
    UiAction a;
    a.kind = kind;
    a.widget = widget;
    a.other = other;
    return a;
}

TEST_F(EmitterWorld, ActionsBetweenPassesAreSeenByTheNextPassAndVanishAtTheRemovalPoint) {
    EXPECT_EQ(emitter.BoundWorld(), &world);
    EXPECT_NE(watcher->_emitter.operator->(), nullptr);  // injected like any shared object

    emitter.OnUiAction(Act(UiActionKind::PointerDown, "super_blow"));
    emitter.OnUiAction(Act(UiActionKind::Click, "super_blow"));
    emitter.OnUiAction(Act(UiActionKind::Click, "win.next"));
    emitter.OnUiAction(Act(UiActionKind::Drop, "slot", "card"));
    EXPECT_EQ(Pass(), (Strings{"click:super_blow", "click:win.next", "down:super_blow", "drop:slot<card"}));
    for (ecs::Entity e : watcher->entities) EXPECT_FALSE(e.IsAlive());  // the event entities went too
    EXPECT_TRUE(Pass().empty());                                        // never seen twice
}

template <class... T>
int KindsPresent(ecs::World& w) {
    // Adds 1 for each kind that has at least one entity, so two clicks still count as one kind.
    return (int{!w.GetFilter<ecs::Inc<T>>().IsEmpty()} + ...);
}

int UiKindsPresent(ecs::World& w) {
    return KindsPresent<UiClickEvent, UiPointerDownEvent, UiPointerUpEvent, UiPointerEnterEvent,
                        UiPointerExitEvent, UiDragBeginEvent, UiDragEvent, UiDragEndEvent, UiDropEvent,
                        UiScrollEvent, UiSliderChangeEvent, UiDropdownChangeEvent, UiInputChangeEvent>(w);
}

TEST_F(EmitterWorld, EveryEventKindHasItsRemovalPointAtTheEnd) {
    EXPECT_EQ(systems.GetSystemsCount(), 1 + 13);  // the watcher, then the thirteen removal points
    // Relies on the kinds being numbered from 0 without gaps and on InputChange being the last.
    for (int k = 0; k <= static_cast<int>(UiActionKind::InputChange); ++k)
        emitter.OnUiAction(Act(static_cast<UiActionKind>(k), "w", "x"));
    // Checked before the pass too, since otherwise the zero below would also hold if nothing had
    // been emitted.
    EXPECT_EQ(UiKindsPresent(world), 13);
    systems.Run();
    EXPECT_EQ(UiKindsPresent(world), 0);
}

TEST_F(EmitterWorld, ACanvasTapReachesTheWorldAndAnUnboundEmitterDropsActions) {
    Canvas canvas;
    canvas.SetSink(&emitter);
    Widget button;
    ButtonData look;
    button.name = "fail.try_again";
    button.button = &look;
    // Stretches the button over the whole 100 x 100 canvas, so the press at (50, 50) hits it.
    button.layout = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    canvas.Add(&button);
    canvas.Layout({100, 100});
    canvas.HandlePointer({PointerEvent::Type::Down, 0, {50, 50}, {}});
    canvas.HandlePointer({PointerEvent::Type::Up, 0, {50, 50}, {}});
    // The watcher has no filters for enter, up and exit, so only these two kinds show.
    EXPECT_EQ(Pass(), (Strings{"click:fail.try_again", "down:fail.try_again"}));

    // With no world bound the canvas still sends the click to its sink, and the emitter discards
    // it.
    emitter.Bind(nullptr);
    canvas.Click("fail.try_again");
    EXPECT_TRUE(Pass().empty());
}

}  // namespace
}  // namespace engine
