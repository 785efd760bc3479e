/*
 * Feeds pointer events and scripted clicks into a widget canvas and compares the actions it
 * reports, or the draw list it builds, with exact expectations. The fixture places a few widgets
 * on one screen and installs a recorder as the canvas's sink, so a test reads as input by position
 * followed by an ordered log. Tests change widget fields directly; after hiding something they run
 * Layout again before the next event or query. The last test works without the fixture and covers
 * the order in which parents and children may be added.
 */
#include "engine/ui/canvas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/floating_joystick.h"

namespace engine {
namespace {

// Writes each action as "kind:widget", plus "<other" when a second widget is involved, so a drop
// of slot on super_blow reads "drop:super_blow<slot".
struct Recorder : UiActionSink {
    std::vector<std::string> log;
    void OnUiAction(const UiAction& a) override {
        // Indexed by the numeric value of the action kind, so the names must stay in the enum's
        // order. A kind added past the last name would read beyond the array.
        static const char* kNames[] = {"click",   "down", "up",     "enter",  "exit",     "dragbegin", "drag",
                                       "dragend", "drop", "scroll", "slider", "dropdown", "input"};
        std::string line = std::string(kNames[static_cast<int>(a.kind)]) + ":" + std::string(a.widget);
        if (!a.other.empty()) line += "<" + std::string(a.other);
        log.push_back(line);
    }
    // Empties the log while returning it, so each check sees only what happened since the previous
    // Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Strings = std::vector<std::string>;

constexpr int kFinger = 5;

// A 1000 x 500 screen at reference size, so layout values are screen pixels (origin bottom-left).
struct Hud : ::testing::Test {
    Canvas canvas;
    Recorder rec;
    // The canvas is handed the addresses of these widgets, so they are members that last for the
    // whole test.
    Widget panel, blow, blocked, label, stick, slot;
    ImageData panelImg, blowImg, blockedImg, slotImg;
    ButtonData blowBtn, blockedBtn;
    TextData labelText;
    FloatingJoystick joystick;

    void SetUp() override {
        canvas.scaler = {{1000, 500}, 0.5f};
        canvas.SetSink(&rec);
        Place(stick, "joystick", nullptr, {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});  // y 250..500
        stick.joystick = &joystick;
        joystick.radius = 100;
        Place(panel, "panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        panel.image = &panelImg;
        panel.active = true;
        panel.raycastTarget = false;  // a backdrop that lets presses through to the joystick
        // Anchor and pivot are both the top right corner: the right edge is 1000 - 10 = 990, and
        // the width of 100 runs back to 890.
        Place(blow, "super_blow", &panel,
              {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}});  // 890..990, 390..490
        blow.image = &blowImg;
        blow.button = &blowBtn;
        Place(blocked, "locked", &panel, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});  // 0..100, 0..100
        blocked.image = &blockedImg;
        blocked.button = &blockedBtn;
        blockedBtn.interactable = false;
        Place(label, "label", &panel, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {300, 50}});
        label.text = &labelText;
        labelText.text = "Level 3";
        Place(slot, "slot", &panel,
              {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {100, 100}});  // 450..550, 100..200
        slot.image = &slotImg;
        // The slot has no button, so it shows that a plain image can take presses, drags and the
        // wheel.
        slot.raycastTarget = true;
        // The panel must precede its children, because Add refuses a widget whose parent is not in
        // the canvas yet. The stick goes in before the widgets that lie over its area.
        for (Widget* w : {&stick, &panel, &blow, &blocked, &label, &slot}) ASSERT_TRUE(canvas.Add(w));
        canvas.Layout({1000, 500});
    }
    void Place(Widget& w, const char* name, Widget* parent, RectLayout layout) {
        w.name = name;
        w.parent = parent;
        w.layout = layout;
    }
    void Send(PointerEvent::Type t, glm::vec2 pos, int id = kFinger) {
        canvas.HandlePointer(PointerEvent{.type = t, .id = id, .position = pos});
    }
    void Tap(glm::vec2 pos, int id = kFinger) {
        Send(PointerEvent::Type::Down, pos, id);
        Send(PointerEvent::Type::Up, pos, id);
    }
};

TEST_F(Hud, TapOnAButtonEmitsDownUpAndOneClickWithItsName) {
    Tap({940, 440});
    // The up is reported before the click, and the exit comes last because a lifted finger no
    // longer rests on anything.
    EXPECT_EQ(rec.Take(), (Strings{"enter:super_blow", "down:super_blow", "up:super_blow", "click:super_blow",
                                   "exit:super_blow"}));
}

TEST_F(Hud, ReleaseOffTheButtonOrOnADisabledOrHiddenOneIsNoClick) {
    Send(PointerEvent::Type::Down, {940, 440});
    EXPECT_TRUE(blowBtn.pressed);
    Send(PointerEvent::Type::Move, {700, 100});
    EXPECT_FALSE(blowBtn.pressed);  // the pressed look follows the finger
    Send(PointerEvent::Type::Up, {700, 100});
    // Only the missing click matters here; the other lines of the log are left open.
    for (const std::string& line : rec.Take()) EXPECT_NE(line, "click:super_blow");

    Tap({50, 50});  // disabled: blocks the press, says nothing
    EXPECT_TRUE(rec.Take().empty());

    Send(PointerEvent::Type::Down, {940, 440});
    panel.active = false;  // the screen closes while the finger is down
    canvas.Layout({1000, 500});
    Send(PointerEvent::Type::Up, {940, 440});
    Tap({940, 440});
    // Hiding the panel ends the press silently, with no up, click or exit. The tap afterwards
    // falls through to the joystick area, which reports no actions.
    EXPECT_EQ(rec.Take(), (Strings{"enter:super_blow", "down:super_blow"}));
}

TEST_F(Hud, PressInTheJoystickAreaSteersWithoutUiEventsAndButtonsOnTopWin) {
    Send(PointerEvent::Type::Down, {300, 400}, 7);
    EXPECT_TRUE(joystick.Dragged());
    Send(PointerEvent::Type::Move, {350, 400}, 7);
    // The finger moved 50 pixels from where it went down, over a radius of 100.
    EXPECT_FLOAT_EQ(joystick.Direction().x, 0.5f);
    Tap({940, 440}, 8);  // a second finger taps the button lying over the joystick area
    EXPECT_TRUE(joystick.Dragged());
    Send(PointerEvent::Type::Up, {350, 400}, 7);
    EXPECT_FALSE(joystick.Dragged());
    // All of these come from finger 8. The joystick drag by finger 7 adds nothing to the log, even
    // though it spans the whole tap.
    EXPECT_EQ(rec.Take(), (Strings{"enter:super_blow", "down:super_blow", "up:super_blow", "click:super_blow",
                                   "exit:super_blow"}));
}

TEST_F(Hud, HidingTheJoystickLetsGoOfIt) {
    Send(PointerEvent::Type::Down, {300, 400});
    // Now both a finger and the keys hold the stick. Letting go of only one of them on hiding
    // would leave Dragged true.
    joystick.SetKeys({1, 0});
    stick.active = false;
    canvas.Layout({1000, 500});
    EXPECT_FALSE(joystick.Dragged());
}

TEST_F(Hud, DragFromOneWidgetOntoAnotherEmitsDragAndDrop) {
    Send(PointerEvent::Type::Down, {500, 150});
    Send(PointerEvent::Type::Move, {505, 150});  // under the drag threshold
    Send(PointerEvent::Type::Move, {700, 300});
    Send(PointerEvent::Type::Move, {940, 440});
    Send(PointerEvent::Type::Up, {940, 440});
    // The move to (700, 300) passes the threshold and gives only dragbegin; the first drag comes
    // with the move after it. The release reports up, drop and dragend in that order, and no
    // click.
    EXPECT_EQ(rec.Take(),
              (Strings{"enter:slot", "down:slot", "exit:slot", "dragbegin:slot", "enter:super_blow",
                       "drag:slot", "up:slot", "drop:super_blow<slot", "dragend:slot", "exit:super_blow"}));
}

TEST_F(Hud, MouseHoverEntersAndExitsWithoutAPress) {
    Send(PointerEvent::Type::Move, {500, 150}, PointerEvent::kMouse);
    Send(PointerEvent::Type::Move, {940, 440}, PointerEvent::kMouse);
    Send(PointerEvent::Type::Move, {700, 50}, PointerEvent::kMouse);
    // The last move left the mouse over nothing, yet the scroll reaches the slot: the event's own
    // position picks the widget, and no enter is reported.
    PointerEvent wheel{
        .type = PointerEvent::Type::Scroll, .id = PointerEvent::kMouse, .position = {500, 150}};
    canvas.HandlePointer(wheel);
    EXPECT_EQ(rec.Take(),
              (Strings{"enter:slot", "exit:slot", "enter:super_blow", "exit:super_blow", "scroll:slot"}));
}

TEST_F(Hud, ScriptedClickResultsTable) {
    struct Case {
        const char* name;
        ClickResult result;
    };
    panel.active = true;
    const Case cases[] = {{"super_blow", ClickResult::Clicked},
                          {"locked", ClickResult::Disabled},
                          {"nothing.here", ClickResult::NotFound}};
    // Asking first answers as the click will, and clicks nothing.
    for (const Case& c : cases) EXPECT_EQ(canvas.Clickable(c.name), c.result) << c.name;
    // Guards the promise that Clickable has no side effects; a click sent by it would show up
    // here.
    EXPECT_EQ(rec.Take(), Strings{});
    for (const Case& c : cases) EXPECT_EQ(canvas.Click(c.name), c.result) << c.name;
    panel.active = false;
    canvas.Layout({1000, 500});
    // A widget that exists under an inactive parent is Hidden, which is a different answer from
    // NotFound for an unknown name.
    EXPECT_EQ(canvas.Clickable("super_blow"), ClickResult::Hidden);
    EXPECT_EQ(canvas.Click("super_blow"), ClickResult::Hidden);
    // One line for all the calls above: a scripted click sends no enter, down or up, and the
    // refused ones send nothing.
    EXPECT_EQ(rec.Take(), (Strings{"click:super_blow"}));
}

TEST_F(Hud, DrawListCutsFillsTintsButtonsAndSkipsHiddenBranches) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        UiRect rect;
        glm::vec2 uvMin, uvMax;
    };
    // The slot covers 450..550 by 100..200. A fill cuts the rectangle and the texture range by the
    // same share, so the picture is cropped, not squeezed: a quarter from the end keeps x 525..550
    // and u 0.75..1. Without a fill method the amount is ignored, and 7 counts as 1.
    const Case cases[] = {
        {FillMethod::None, FillOrigin::Start, 0.25f, {{450, 100}, {550, 200}}, {0, 0}, {1, 1}},
        {FillMethod::Horizontal, FillOrigin::Start, 0.25f, {{450, 100}, {475, 200}}, {0, 0}, {0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::End, 0.25f, {{525, 100}, {550, 200}}, {0.75f, 0}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Start, 0.25f, {{450, 100}, {550, 125}}, {0, 0}, {1, 0.25f}},
        {FillMethod::Horizontal, FillOrigin::Start, 7.0f, {{450, 100}, {550, 200}}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        slotImg.fillMethod = c.method;
        slotImg.fillOrigin = c.origin;
        slotImg.fillAmount = c.amount;
        UiDrawList list;
        canvas.BuildDrawList(list);
        ASSERT_EQ(list.items.size(), 5u);  // panel, two buttons, label, slot: tree order
        // The slot is last in tree order. The joystick has no entry among the items, as it is
        // drawn from a list of its own.
        const UiDrawItem& item = list.items[4];
        // Exact comparison works because quarters of these sizes have no rounding in binary
        // floats.
        EXPECT_EQ(item.rect.min, c.rect.min);
        EXPECT_EQ(item.rect.max, c.rect.max);
        EXPECT_EQ(item.uvMin, c.uvMin);
        EXPECT_EQ(item.uvMax, c.uvMax);
    }
    slotImg.fillAmount = 0.0f;  // an empty bar draws nothing
    UiDrawList list;
    canvas.BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 4u);
    // Index 2 is the locked button, after the panel and super_blow; the label follows it.
    EXPECT_EQ(list.items[2].color, ToVec4(blockedBtn.disabledColor));
    EXPECT_EQ(list.items[3].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(list.items[3].text, "Level 3");
    EXPECT_TRUE(list.joysticks.empty());  // nothing holds it

    joystick.SetKeys({0, 1});
    // The stick is not a child of the panel, so it stays visible when the panel's whole branch
    // goes.
    panel.active = false;
    canvas.Layout({1000, 500});
    list.Clear();
    canvas.BuildDrawList(list);
    EXPECT_TRUE(list.items.empty());
    ASSERT_EQ(list.joysticks.size(), 1u);
    // Keys give no press point, so the joystick appears in the middle of its area, 0..1000 by
    // 250..500. The knob sits one radius above it: 375 + 100 = 475.
    EXPECT_EQ(list.joysticks[0].center, glm::vec2(500, 375));
    EXPECT_EQ(list.joysticks[0].knob, glm::vec2(500, 475));
}

TEST(Canvas, RefusesAChildAddedBeforeItsParent) {
    Canvas canvas;
    Widget parent, child;
    child.parent = &parent;
    EXPECT_FALSE(canvas.Add(&child));
    // The earlier refusal leaves no trace, so the same child is accepted once its parent is in.
    EXPECT_TRUE(canvas.Add(&parent));
    EXPECT_TRUE(canvas.Add(&child));

    // A parent added before the last Clear, or to another canvas, is not here.
    canvas.Clear();
    EXPECT_FALSE(canvas.Add(&child));
    Canvas other;
    // Being in another canvas does not count: the child is still refused below, because its parent
    // must be in the same one.
    EXPECT_TRUE(other.Add(&parent));
    EXPECT_FALSE(canvas.Add(&child));
    EXPECT_TRUE(canvas.Widgets().empty());
}

}  // namespace
}  // namespace engine
