// The mixer: voices add up at their volumes, the sum bends softly below full scale, a full set of
// voices gives way by priority and age (fading, not clicking), and the request ring drops rather
// than overruns.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Mixer;
using engine::SoundPlayback;

// A flat clip makes the output easy to predict: every sample is the value times its volumes,
// whatever the position in the clip.
std::vector<float> Constant(float value, int frames) {
    return std::vector<float>(static_cast<std::size_t>(frames), value);
}

// Moves the mixer on by the given number of frames and returns what it wrote. Requests made with
// Play wait in the ring until a mix takes them, so state such as activeVoices is read after this
// call. At the rate of 1000 used here one frame is a millisecond.
std::vector<float> Mix(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.Mix(out);
    return out;
}

TEST(Mixer, VoicesAddUpAtTheirSoundsAndCallsVolumesAndEndWithTheirClips) {
    Mixer mixer(4, 1000);
    mixer.SetMasterVolume(1);
    const auto quarter = mixer.Add(Constant(1, 100), {.volume = 0.25f});
    const auto half = mixer.Add(Constant(0.5f, 50), {.volume = 1});
    ASSERT_TRUE(mixer.Play(quarter));
    // The call's volume multiplies the sound's: 0.5 * 1 * 0.4 gives the 0.2 added to the other
    // voice's 0.25.
    ASSERT_TRUE(mixer.Play(half, 0.4f));
    const std::vector<float> out = Mix(mixer, 120);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.2f);
    EXPECT_FLOAT_EQ(out[49], 0.25f + 0.2f);
    EXPECT_FLOAT_EQ(out[50], 0.25f) << "the short clip has ended";
    EXPECT_FLOAT_EQ(out[99], 0.25f);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 0) << "finished voices are free again";

    mixer.SetMasterVolume(0.5f);
    mixer.Play(quarter);
    // Master volume scales the same voice again: 1 * 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.125f);
}

TEST(Mixer, TheSumBendsSoftlyAboveTheKneeAndNeverPassesFullScale) {
    // Up to and including the knee the curve is the identity, compared exactly, so quiet mixes
    // pass unchanged.
    for (float x : {0.0f, 0.1f, -0.5f, Mixer::kClipKnee, -Mixer::kClipKnee})
        EXPECT_EQ(engine::SoftClip(x), x) << x;
    // Holds the previous output, so the loop proves the curve keeps rising and does not flatten
    // within this range.
    float last = Mixer::kClipKnee;
    for (float x = Mixer::kClipKnee + 0.05f; x < 2; x *= 1.2f) {
        const float y = engine::SoftClip(x);
        EXPECT_GT(y, last) << x;
        EXPECT_LT(y, 1.0f) << x;
        EXPECT_EQ(engine::SoftClip(-x), -y);
        last = y;
    }
    // Far out a float may round to exactly 1, hence LE here and LT above. Infinity must not turn
    // into NaN, which would fail the comparison.
    for (float x : {16.0f, 1e6f, INFINITY}) EXPECT_LE(engine::SoftClip(x), 1.0f) << x;
    // The knee has no corner: just above it the slope is still about 1.
    EXPECT_NEAR(engine::SoftClip(Mixer::kClipKnee + 0.001f) - Mixer::kClipKnee, 0.001f, 1e-5f);

    Mixer mixer(16, 1000);
    mixer.SetMasterVolume(1);
    const auto loud = mixer.Add(Constant(1, 10), {.volume = 1});
    // Sixteen samples of 1 would add up to 16 without the bend.
    for (int i = 0; i < 16; ++i) mixer.Play(loud);
    const float crowd = Mix(mixer, 1)[0];
    EXPECT_LE(crowd, 1.0f);
    EXPECT_GT(crowd, 0.99f) << "sixteen full voices are as loud as it gets";
}

// Voices taken when all are busy. Each case plays sounds in turn (a few samples apart, so each
// is older than the next) on a mixer of `voices` voices, then names what every voice plays.
struct StealCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there.
    std::string name;
    int voices;
    std::vector<SoundPlayback> sounds;
    std::vector<int> plays;  // sound indices, in order
    std::vector<int> after;  // the sound of each voice at the end (-1: free)
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const StealCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerSteals : public testing::TestWithParam<StealCase> {};

TEST_P(MixerSteals, WhenEveryVoiceSounds) {
    const StealCase& c = GetParam();
    Mixer mixer(c.voices, 1000);
    // The case's indices are cast straight to sound ids below, so sounds must be added in list
    // order. At 1000 frames each clip outlasts the few short mixes, and no voice comes free by
    // ending.
    for (const SoundPlayback& p : c.sounds) mixer.Add(Constant(0.1f, 1000), p);
    for (int sound : c.plays) {
        mixer.Play(static_cast<engine::SoundId>(sound));
        // Five frames between starts give every voice a distinct age, and are also the 5 ms that
        // the minimum-gap case measures against.
        Mix(mixer, 5);
    }
    std::vector<int> after;
    for (int v = 0; v < mixer.voiceCount(); ++v) after.push_back(mixer.voiceSound(v));
    EXPECT_EQ(after, c.after);
}

// In the copy-limit case sounds 0, 1, 0 fill voices 0 to 2; the fourth start would be a third copy
// of sound 0, so it takes over voice 0, and voice 3 stays free although it was available. In the
// gap case the starts fall at 0, 5 and 10 ms: the second is within 8 ms and dropped, the third is
// accepted because the gap counts from the last start that was taken.
INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerSteals,
    testing::Values(
        StealCase{"TheOldestOfEqualPriorityGivesWay", 2, {{}, {}, {}}, {0, 1, 2}, {2, 1}},
        StealCase{"ALowerPriorityGivesWayBeforeAnOlderSound",
                  2,
                  {{.priority = 1}, {.priority = 0}, {.priority = 1}},
                  {0, 1, 2},
                  {0, 2}},
        StealCase{"NothingMoreImportantIsTaken", 2, {{.priority = 5}, {.priority = 0}}, {0, 0, 1}, {0, 0}},
        StealCase{"ASoundAtItsCopyLimitReplacesItsOwnOldestCopy",
                  4,
                  {{.maxInstances = 2}, {}},
                  {0, 1, 0, 0},
                  {0, 1, 0, -1}},
        StealCase{
            "AStartTooSoonAfterTheLastIsDropped", 3, {{.minGapSeconds = 0.008f}}, {0, 0, 0}, {0, 0, -1}}),
    [](const testing::TestParamInfo<StealCase>& p) { return p.param.name; });

TEST(Mixer, ATakenVoiceFadesOutBeforeTheNewSoundStarts) {
    // With a single voice the beep can start only by taking the hum's.
    Mixer mixer(1, 1000);
    mixer.SetMasterVolume(1);
    const auto hum = mixer.Add(Constant(0.6f, 1000), {.volume = 1});
    const auto beep = mixer.Add(Constant(-0.3f, 1000), {.volume = 1});
    mixer.Play(hum);
    Mix(mixer, 10);
    mixer.Play(beep);
    const std::vector<float> out = Mix(mixer, Mixer::kFadeFrames + 2);
    float last = 0.6f;
    for (int i = 0; i < Mixer::kFadeFrames; ++i) {
        const float s = out[static_cast<std::size_t>(i)];
        ASSERT_LE(s, last) << i;
        // The fall from 0.6 may be no steeper than a straight line over kFadeFrames samples; a
        // larger step would be heard as a click.
        ASSERT_LE(last - s, 0.6f / Mixer::kFadeFrames + 1e-6f) << "no step at sample " << i;
        last = s;
    }
    // The beep is negative, so its first sample cannot be mistaken for a remnant of the hum.
    EXPECT_FLOAT_EQ(out[Mixer::kFadeFrames], -0.3f) << "then the new sound, from its start";
    EXPECT_EQ(mixer.voiceSound(0), beep);
}

TEST(Mixer, ARequestBeyondTheRingOrForAnUnknownSoundIsDropped) {
    Mixer mixer(4, 1000);
    const auto tick = mixer.Add(Constant(0.1f, 10), {.volume = 1});
    EXPECT_FALSE(mixer.Play(7));
    // No mix runs in between, so the ring must hold its full kQueueSize requests before it refuses
    // one.
    for (std::uint32_t i = 0; i < Mixer::kQueueSize; ++i) ASSERT_TRUE(mixer.Play(tick));
    EXPECT_FALSE(mixer.Play(tick));
    // Just the overflow is counted; the refusal of unknown sound 7 is not.
    EXPECT_EQ(mixer.droppedRequests(), 1u);
    Mix(mixer, 1);
    EXPECT_TRUE(mixer.Play(tick)) << "a mix empties the ring";
}

TEST(Mixer, AJitteredSoundPlaysWithinItsShareOfItsSpeed) {
    Mixer mixer(1, 1000);
    const auto tone = mixer.Add(Constant(0.5f, 1000), {.volume = 1, .pitchJitter = 0.1f});
    std::vector<int> lengths;
    for (int i = 0; i < 8; ++i) {
        mixer.Play(tone);
        // Long enough for the slowest play, 1000 / 0.9 or about 1111 frames, so the only voice is
        // free again before the next round.
        const std::vector<float> out = Mix(mixer, 1300);
        int n = 0;
        while (n < 1300 && out[static_cast<std::size_t>(n)] != 0) ++n;
        // A speed of 1.1 shortens the clip to about 909 frames; one frame of slack covers rounding
        // at either end.
        EXPECT_GE(n, 1000 / 1.1 - 1);
        EXPECT_LE(n, 1000 / 0.9 + 1);
        lengths.push_back(n);
    }
    EXPECT_NE(std::count(lengths.begin(), lengths.end(), lengths[0]), 8) << "the repeats differ";
}

TEST(Mixer, MusicLoopsAtItsVolumeStepsBackUnderAFightAndGoesSilentWhenSwitchedOff) {
    constexpr int kRate = 1000;
    // The mixer gets a pointer and follows later changes to these settings, so they are declared
    // before it and outlive it.
    engine::Music settings;
    settings.volume = 0.2f;
    settings.duckLevel = 0.5f;
    settings.duckSeconds = 3.0f;
    Mixer mixer(2, kRate);
    mixer.SetMusic(Constant(1.0f, 300), &settings);
    mixer.SetMasterVolume(1);
    // Two seconds to glide in (it settles in about a quarter of a second), round the loop many times.
    float level = Mix(mixer, 2 * kRate).back();
    EXPECT_NEAR(level, 0.2f, 0.005f);
    settings.Duck();
    // Two seconds lie inside the three-second duck, so the level settles at 0.2 * 0.5 = 0.1.
    level = Mix(mixer, 2 * kRate).back();
    EXPECT_NEAR(level, 0.1f, 0.005f) << "under a fight";
    // Uses up the third second of the duck; the next mix then has two seconds to glide back.
    Mix(mixer, kRate);
    level = Mix(mixer, 2 * kRate).back();
    EXPECT_NEAR(level, 0.2f, 0.005f) << "back once the fight is over";
    settings.enabled = false;
    level = Mix(mixer, 3 * kRate).back();
    EXPECT_NEAR(level, 0.0f, 1e-4f);
}

TEST(MusicLoop, WhatRingsPastTheLoopsEndFoldsOntoItsStart) {
    engine::MusicRecipe m;
    m.loopSeconds = 0.5f;
    // The note runs from 0.4 s to 0.7 s in a loop of 0.5 s, so its last 0.2 s land on the first
    // 200 frames. The first 100, searched below, would be silent without the folding.
    m.notes.layers.push_back({.startHz = 100, .endHz = 100, .delay = 0.4f, .hold = 0.2f, .decay = 0.1f});
    const std::vector<float> loop = engine::SynthesizeLoop(m, 1000);
    ASSERT_EQ(loop.size(), 500u);
    float start = 0;
    for (int i = 0; i < 100; ++i) start = std::max(start, std::abs(loop[static_cast<std::size_t>(i)]));
    EXPECT_GT(start, 0.1f) << "the note's tail sounds at the loop's start";
}

}  // namespace
