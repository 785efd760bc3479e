// A HUD frame: ~30 widgets (panels, bars with fills, labels, buttons, the joystick) laid out for the
// screen, fed the frame's pointer input, their values updated, and turned into a draw list.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "alloc_counter.h"
#include "engine/core/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/floating_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/screen_canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace {

struct NullSink : engine::UiActionSink {
    int actions = 0;
    void OnUiAction(const engine::UiAction&) override { ++actions; }
};

// Owns the whole HUD in fixed arrays tied together by raw pointers: the canvas points to the
// widgets and the sink, and the widgets point to their parents, images, texts and buttons. A
// copied or moved fixture would still point into the old one, so it must stay where it was built.
struct HudFixture {
    static constexpr int kWidgets = 30;
    engine::Canvas canvas;
    NullSink sink;
    std::array<engine::Widget, kWidgets> widgets;
    std::array<engine::ImageData, kWidgets> images;
    std::array<engine::TextData, kWidgets> texts;
    // Widgets 5, 11, 17, 23 and 29 take a button, by i / 6 % 4: indices 0, 1, 2, 3 and 0 again, so
    // the first and the last share one.
    std::array<engine::ButtonData, 4> buttons;
    engine::FloatingJoystick joystick;
    engine::UiDrawList list;

    HudFixture() {
        canvas.scaler = {{1920, 1080}, 0.5f};
        canvas.SetSink(&sink);
        for (int i = 0; i < kWidgets; ++i) {
            engine::Widget& w = widgets[i];
            w.name = std::string("w").append(std::to_string(i));
            // Five panels, each holding five children: bars, labels and buttons.
            w.parent = (i % 6 == 0 || i == kWidgets - 1) ? nullptr : &widgets[i - i % 6];
            // The parent is the nearest multiple of six at or below i, so widget 13 hangs under
            // widget 12; widget 29 has none, as it becomes the joystick. The anchors follow the
            // same numbering: widget 13 spans 0.1 to 0.18 across and 0.2 to 0.25 down the second
            // axis.
            w.layout = {{0.1f * static_cast<float>(i % 6), 0.1f * static_cast<float>(i / 6)},
                        {0.1f * static_cast<float>(i % 6) + 0.08f, 0.1f * static_cast<float>(i / 6) + 0.05f},
                        {0.5f, 0.5f},
                        {2.0f, -3.0f},
                        {10.0f, 10.0f}};
            // Two of every three widgets are images and the third is a label, which gives 20
            // images and 10 labels. The arrays are indexed by i, so the slots of the other kind
            // stay unused.
            if (i % 3 != 2) {
                w.image = &images[i];
                images[i].fillMethod = engine::FillMethod::Horizontal;
            } else {
                w.text = &texts[i];
                texts[i].text = "Level 12";
            }
            if (i % 6 == 5) w.button = &buttons[i / 6 % 4];
        }
        engine::Widget& stick = widgets[kWidgets - 1];
        // Covers the full width and the 0.5 to 1 half of the height, from 360 to 720 on the
        // 720-high screen, so the finger at (400, 600) falls within it.
        stick.layout = {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        stick.joystick = &joystick;
        for (engine::Widget& w : widgets) canvas.Add(&w);
    }

    // Values change first, then the layout is computed, so that the pointer and the draw list both
    // work with this frame's rectangles.
    void Frame(int frame) {
        const float t = static_cast<float>(frame % 100) / 100.0f;
        for (engine::ImageData& img : images) img.fillAmount = t;
        // The number is reformatted on every tenth frame only: frame 130 writes "29%", which stays
        // until frame 140. The longest result, "100%", fits the buffer easily.
        if (frame % 10 == 0) std::snprintf(percent, sizeof percent, "%d%%", frame % 101);
        texts[2].text = percent;
        canvas.Layout({1280.0f, 720.0f});
        canvas.HandlePointer(
            {engine::PointerEvent::Type::Move, 0, {400.0f + static_cast<float>(frame % 50), 600.0f}, {}});
        list.Clear();
        canvas.BuildDrawList(list);
    }
    char percent[16] = "0%";
};

void BM_HudFrame(benchmark::State& state) {
    HudFixture hud;
    // The finger is on the joystick all along, as in play.
    hud.canvas.Layout({1280.0f, 720.0f});
    hud.canvas.HandlePointer({engine::PointerEvent::Type::Down, 0, {400.0f, 600.0f}, {}});
    // The counter runs on from the warm-up into the timed loop, so measuring starts at frame 200
    // and the animation does not restart.
    int frame = 0;
    for (int i = 0; i < 200; ++i) hud.Frame(frame++);  // warm the draw list's capacity
    // Read after the warm-up, so the counter reports what a steady frame allocates and not the
    // growth of the lists.
    const auto allocsBefore = bench::AllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        hud.Frame(frame++);
        benchmark::DoNotOptimize(hud.list.items.data());
        ++frames;
    }
    state.counters["widgets"] = HudFixture::kWidgets;
    state.counters["draw_items"] = static_cast<double>(hud.list.items.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The same HUD as scene objects: the canvas gathers 30 RectTransform objects from the hierarchy, the
// module turns the frame's Input into pointer events, and the draw list is built.
void BM_SceneHudFrame(benchmark::State& state) {
    // Input is global, so what an earlier benchmark left there is cleared before the screen size
    // is set.
    engine::Input::Reset();
    engine::Input::SetScreenSize({1280.0f, 720.0f});
    engine::Scene scene("bench");
    engine::GameObject* hud = scene.CreateObject("HUD");
    hud->AddComponent<engine::ScreenCanvas>();
    std::vector<engine::Image*> bars;
    engine::Text* percent = nullptr;
    engine::GameObject* panel = nullptr;
    for (int i = 0; i < 30; ++i) {
        // The panel is replaced only after its own object is made, so every sixth object hangs
        // under the HUD and the following five under that object: object 13 goes under object 12.
        engine::GameObject* parent = (i % 6 == 0 || panel == nullptr) ? hud : panel;
        engine::GameObject* o =
            scene.CreateObject(std::string("w").append(std::to_string(i)), 5, parent->transform());
        if (i % 6 == 0) panel = o;
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0.1f * static_cast<float>(i % 6), 0.1f * static_cast<float>(i / 6)};
        rt->anchorMax = rt->anchorMin + glm::vec2(0.08f, 0.05f);
        if (i == 29) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 0.5f};
            o->AddComponent<engine::Joystick>();
        } else if (i % 3 != 2) {
            bars.push_back(o->AddComponent<engine::Image>());
            bars.back()->fillMethod = engine::FillMethod::Horizontal;
        } else {
            // Each label overwrites this pointer, which is used just to set the starting text. The
            // labels then stay "0%", so only the fills of the 20 bars change from frame to frame.
            percent = o->AddComponent<engine::Text>();
            percent->text = "0%";
        }
        if (i % 6 == 5) o->AddComponent<engine::Button>();
    }
    engine::UiModule ui;
    engine::UiDrawList list;
    engine::Input::BeginFrame();
    engine::Input::PointerDown(1, {400.0f, 200.0f});
    int frame = 0;
    // One frame in the order the module needs: open the input frame, move the pointer, update the
    // bars, let the module process the input, then rebuild the list. It captures by reference, so
    // warm-up and timed calls share the frame counter and the list's capacity.
    auto one = [&] {
        engine::Input::BeginFrame();
        engine::Input::PointerMove(1, {400.0f + static_cast<float>(frame % 50), 200.0f});
        const float t = static_cast<float>(frame % 100) / 100.0f;
        for (engine::Image* img : bars) img->fillAmount = t;
        ui.ProcessInput();
        list.Clear();
        engine::UiModule::BuildDrawList(list);
        ++frame;
    };
    for (int i = 0; i < 200; ++i) one();
    const auto allocsBefore = bench::AllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        one();
        benchmark::DoNotOptimize(list.items.data());
        ++frames;
    }
    state.counters["widgets"] = 30;
    state.counters["draw_items"] = static_cast<double>(list.items.size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / static_cast<double>(frames);
    scene.Teardown();
    // The pointer pressed above is never released, so the reset keeps it from reaching later users
    // of the global input.
    engine::Input::Reset();
}
BENCHMARK(BM_SceneHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
