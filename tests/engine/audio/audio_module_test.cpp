// Sound in the program: with no output device the module says so in one log line (not an error)
// and Play stays silent; with SDL's dummy output it opens, plays and closes. Each test picks SDL's
// driver before SDL looks, as a player's environment would.
#include "engine/audio/audio_module.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace {

std::vector<engine::SoundRecipe> OneBeep() {
    engine::SoundRecipe beep;
    beep.name = "beep";
    beep.layers.push_back({.decay = 0.05f});
    return {beep};
}

TEST(AudioModule, WithoutAnOutputDeviceTheGamePlaysSilentAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    engine::AudioModule audio;
    EXPECT_FALSE(audio.Start(OneBeep()));
    EXPECT_FALSE(audio.on());
    EXPECT_FALSE(engine::Audio::on());
    engine::Audio::Play(0);  // no one to hear it: nothing happens
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_NE(log.lines()[0].text.find("Audio| no sound device"), std::string::npos) << log.lines()[0].text;
}

TEST(AudioModule, TheDummyOutputOpensPlaysAndCloses) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::LogCapture log;
    {
        engine::AudioModule audio;
        ASSERT_TRUE(audio.Start(OneBeep()));
        EXPECT_TRUE(engine::Audio::on());
        engine::Audio::Play(0);
        engine::Audio::Play(9);  // an unknown sound is dropped
    }
    EXPECT_FALSE(engine::Audio::on()) << "the module's end closes the output";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Audio|"));
}

}  // namespace
