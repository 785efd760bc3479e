// Sound in real runs of the game. SDL's disk output stands in for a sound card: it writes what the
// game plays to a file, so a test can hear whether a run opened a device and what it played.
// Headless runs open none; a window plays the hero's claps while he gathers, --mute silences them,
// and the trace of the run is the same either way; with no device there is one line and no error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/needs_tool.h"
#include "support/run_game.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::RunResult;

class SoundRun : public testing::Test {
  protected:
    SoundRun() {
        // Held from the first frames: the first clap comes about 0.8 s in.
        std::ofstream(Path("hold.json")) << R"({"events": [{"frame": 2, "joystick": [0.0, 1.0]}]})";
    }
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
    std::string Flags(const std::string& name) const {
        return " --dt 0.02 --seed 3 --data-dir " + Path(name + "-data") + " --input " + Path("hold.json") +
               " --trace " + Path(name + ".jsonl");
    }
    // Runs the game with SDL's disk output writing to NAME.raw.
    RunResult Run(const std::string& name, const std::string& args, const std::string& wrapper = "") const {
        return RunGame(args + Flags(name),
                       "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Path(name + ".raw") + " " + wrapper);
    }
    // The loudest sample the device was given; -1 when no device was opened.
    float Loudest(const std::string& name) const {
        if (!fs::exists(Path(name + ".raw"))) return -1;
        const std::vector<std::uint8_t> bytes = testing_support::ReadBytes(Path(name + ".raw"));
        float peak = 0;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            float s = 0;
            std::memcpy(&s, &bytes[i], 4);
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }
    static std::string Window() {
        // GL and D-Bus keep a few allocations to exit; the sanitizer build would call them leaks.
        return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 320x240x24'";
    }

    testing_support::TempFolder dir;
};

TEST_F(SoundRun, AHeadlessRunOpensNoSoundDevice) {
    const RunResult r = Run("headless", "--headless --frames 80");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Loudest("headless"), -1) << "the disk output was opened";
    EXPECT_EQ(r.output.find("Audio|"), std::string::npos) << r.output;
}

TEST_F(SoundRun, AWindowPlaysTheClapsAndMuteSilencesThemWithTheSameTrace) {
    if (!testing_support::Installed("xvfb-run")) ECHO_SKIP_UNLESS_CI("xvfb-run is not installed");
    const RunResult loud = Run("loud", "--size 320x240 --frames 70", Window());
    ASSERT_EQ(loud.status, 0) << loud.output;
    EXPECT_GT(Loudest("loud"), 0.1f) << "the clap was heard";

    const RunResult muted = Run("muted", "--size 320x240 --frames 70 --mute", Window());
    ASSERT_EQ(muted.status, 0) << muted.output;
    EXPECT_EQ(Loudest("muted"), -1) << "a muted run opens no device";

    const RunResult headless = Run("headless", "--headless --frames 70");
    ASSERT_EQ(headless.status, 0) << headless.output;
    const auto loudTrace = testing_support::ReadBytes(Path("loud.jsonl"));
    ASSERT_FALSE(loudTrace.empty());
    EXPECT_EQ(loudTrace, testing_support::ReadBytes(Path("muted.jsonl"))) << "sound changed the world";
    EXPECT_EQ(loudTrace, testing_support::ReadBytes(Path("headless.jsonl")));
}

TEST_F(SoundRun, WithoutASoundDeviceAWindowSaysSoInOneLineAndPlaysOn) {
    if (!testing_support::Installed("xvfb-run")) ECHO_SKIP_UNLESS_CI("xvfb-run is not installed");
    // ALSA with a device name that does not exist: no sound card, whatever the machine has.
    const RunResult r = RunGame("--size 320x240 --frames 5 --data-dir " + Path("data"),
                                "SDL_AUDIODRIVER=alsa AUDIODEV=no-such-card " + Window());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto at = r.output.find("Audio| no sound device");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Audio|", at + 1), std::string::npos) << "said once: " << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << "ALSA's own lines stay quiet: " << r.output;
}

}  // namespace
