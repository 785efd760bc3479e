// Without a display the renderer falls back to a headless run and says why in one line.
#include "engine/render/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(Graphics, WithoutADisplayRunsHeadlessAndSaysSoInOneLine) {
    // Without these two variables there is no X11 or Wayland display to find, and clearing
    // SDL_VIDEODRIVER stops a driver forced from outside from being picked. The change lasts for
    // the rest of the process.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string notice;
    RenderOptions options;
    options.screenshotPath = "never.png";
    auto g = Graphics::Start(options, &notice);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->headless());
    EXPECT_NE(notice.find("running headless"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    FrameLoop loop;
    g->Attach(loop);
    loop.RunFrame(1.0f / 60);
    EXPECT_TRUE(g->screenshotFailed()) << "a screenshot asked of a headless run is not reported as written";
}

TEST(Graphics, HeadlessOnPurposeIsQuietAndDrawsNothing) {
    std::string notice;
    RenderOptions options;
    options.headless = true;
    auto g = Graphics::Start(options, &notice);
    EXPECT_TRUE(g->headless());
    EXPECT_TRUE(notice.empty());
    int calls = 0;
    const int id = Graphics::AddSource("counter", [&](DrawList&) { ++calls; });
    FrameLoop loop;
    g->Attach(loop);
    for (int i = 0; i < 3; ++i) loop.RunFrame(1.0f / 60);
    EXPECT_EQ(calls, 0) << "sources are never asked for draws in a headless run";
    // Sources are registered statically, not on g, and this one holds a reference to the local
    // counter, so it has to be removed before the test returns.
    Graphics::RemoveSource(id);
}

}  // namespace
}  // namespace engine
