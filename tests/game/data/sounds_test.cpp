// The game's sounds: a recipe for every Sound, each a short audible clip, and the stings above the
// effects so a crowd of blows never silences the end of a level.
#include "game/data/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/synth.h"

namespace {

using client::GameSounds;
using client::Sound;

TEST(GameSounds, EverySoundMakesAShortAudibleClip) {
    // The recipes are looked up by a Sound's number, so there must be exactly as many as there are
    // values before Count.
    ASSERT_EQ(GameSounds().size(), static_cast<std::size_t>(Sound::Count));
    std::set<std::string> names;
    for (const engine::SoundRecipe& r : GameSounds()) {
        // The second part of the result is false when the name was already in the set.
        EXPECT_TRUE(names.insert(r.name).second) << "two sounds named " << r.name;
        const std::vector<float> clip = engine::Synthesize(r, engine::AudioModule::kSampleRate);
        const double seconds = double(clip.size()) / engine::AudioModule::kSampleRate;
        EXPECT_GT(seconds, 0.05) << r.name;
        EXPECT_LT(seconds, 2.5) << r.name;
        double energy = 0;
        for (float s : clip) {
            // ASSERT ends the test at the first bad sample, where EXPECT could report thousands.
            ASSERT_TRUE(std::isfinite(s)) << r.name;
            ASSERT_LE(std::abs(s), 1.0f) << r.name;
            energy += double(s) * s;
        }
        // This is the root mean square: a sine with a peak of 0.1 gives about 0.07 and passes,
        // while one full-scale sample among 1000 gives about 0.03 and fails.
        EXPECT_GT(std::sqrt(energy / double(clip.size())), 0.05) << r.name << " is heard, not a click";
        EXPECT_GT(r.playback.volume, 0.0f) << r.name;
        EXPECT_LE(r.playback.volume, 1.0f) << r.name;
    }
}

TEST(GameSounds, TheStingsOutrankEveryEffect) {
    // The lookup relies on the recipes standing in the order of the enum.
    auto priority = [](Sound s) { return GameSounds()[static_cast<std::size_t>(s)].playback.priority; };
    for (int s = 0; s < static_cast<int>(Sound::Count); ++s) {
        const auto sound = static_cast<Sound>(s);
        // The two stings are not compared with each other, so they may share a priority.
        if (sound == Sound::Win || sound == Sound::Fail) continue;
        // The comparison is strict: an effect of equal priority fails too.
        EXPECT_GT(priority(Sound::Win), priority(sound)) << GameSounds()[std::size_t(s)].name;
        EXPECT_GT(priority(Sound::Fail), priority(sound)) << GameSounds()[std::size_t(s)].name;
    }
}

}  // namespace
