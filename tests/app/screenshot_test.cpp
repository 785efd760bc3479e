// Under Xvfb with Mesa's software OpenGL the game opens a window and its screenshot shows the scene:
// the hero's team in blue in the middle, the enemies in red ahead, and the HUD's super button.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "support/needs_tool.h"

namespace {

// Share of pixels in a window of the image whose colour passes the test.
template <class Pred>
double Share(const engine::PixelImage& img, int x0, int y0, int x1, int y1, Pred pred) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            hits += pred(p[0], p[1], p[2]);
        }
    return all ? static_cast<double>(hits) / all : 0.0;
}

TEST(Screenshot, AWindowUnderXvfbShowsTheSceneAndTheHud) {
    if (!testing_support::Installed("xvfb-run")) ECHO_SKIP_UNLESS_CI("xvfb-run is not installed");
    const std::string png = ::testing::TempDir() + "crowd_hud.png";
    std::remove(png.c_str());
    // The system's GL and D-Bus libraries keep a few allocations to process exit; under the
    // sanitizer build they would read as leaks of ours, so leak checking is off for this child.
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x360x24' " + std::string(ECHO_BINARY_DIR) +
        "/src/echo-army --scene render_crowd_hud --size 640x360 --frames 5 --screenshot " + png +
        " >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    engine::PixelImage img;
    std::string error;
    ASSERT_TRUE(engine::LoadImageFile(png, &img, &error)) << error;
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    auto blue = [](int r, int g, int b) { return b > 150 && b > r + 60 && b > g + 20; };
    auto red = [](int r, int g, int b) { return r > 150 && r > g + 70 && r > b + 60; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; };
    EXPECT_GT(Share(img, 220, 160, 420, 300, blue), 0.05) << "the army around the hero";
    EXPECT_GT(Share(img, 100, 0, 540, 100, red), 0.005) << "the enemies ahead";
    EXPECT_GT(Share(img, 560, 280, 620, 340, yellow), 0.5) << "the super blow button";
}

}  // namespace
