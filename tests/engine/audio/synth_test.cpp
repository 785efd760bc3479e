// The synthesizer: a recipe always makes the same clip without touching the game's random numbers,
// every clip is finite, peaks at 1 and ends in silence (even from nonsense values), oscillators play
// at their pitch, and the filters keep their band.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::Filter;
using engine::SoundLayer;
using engine::SoundRecipe;
using engine::Wave;

// Samples a second, and so also the index one second into a clip: kRate / 20 is sample 2205, or
// 0.05 s.
constexpr int kRate = 44100;

// The seed is fixed unless given, so two calls with the same layer describe the same sound, noise
// included.
SoundRecipe OneLayer(const SoundLayer& layer, std::uint32_t seed = 1) {
    SoundRecipe r;
    r.layers.push_back(layer);
    r.seed = seed;
    return r;
}

// Compares neighbours whose later index lies in from + 1 up to but not including to. Zero counts
// as positive, so a run of silence adds nothing. There is no bounds check: to may not exceed the
// clip's size.
int SignChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(Synth, ARecipeAlwaysMakesTheSameClipAndLeavesTheGameRandomAlone) {
    const SoundRecipe noise = OneLayer({.wave = Wave::Noise, .decay = 0.1f, .filter = Filter::BandPass}, 5);
    // The first draw after seed 7 is the reference. Seeding again puts the generator back, so if
    // either synthesis below drew from it, the later Value() would be a different draw.
    engine::Random::Seed(7);
    const float untouched = engine::Random::Value();
    engine::Random::Seed(7);
    const std::vector<float> first = engine::Synthesize(noise, kRate);
    EXPECT_EQ(engine::Synthesize(noise, kRate), first);
    EXPECT_EQ(engine::Random::Value(), untouched);
    EXPECT_NE(engine::Synthesize(OneLayer(noise.layers[0], 6), kRate), first) << "the seed is the noise";
}

TEST(Synth, EveryClipIsFinitePeaksAtOneAndEndsInSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<std::string, SoundRecipe>> cases = {
        {"tone", OneLayer({.startHz = 440, .endHz = 110, .decay = 0.2f})},
        {"resonant noise", OneLayer({.wave = Wave::Noise,
                                     .decay = 0.3f,
                                     .filter = Filter::LowPass,
                                     .cutoffHz = 300,
                                     .resonance = 20})},
        {"filter above the top", OneLayer({.wave = Wave::Saw,
                                           .startHz = 30000,
                                           .decay = 0.1f,
                                           .filter = Filter::HighPass,
                                           .cutoffHz = 1e9f,
                                           .cutoffEndHz = 5})},
        {"nonsense", OneLayer({.wave = Wave::Square,
                               .startHz = -5,
                               .endHz = nan,
                               .delay = -1,
                               .attack = nan,
                               .decay = 0.05f,
                               .gain = 1e30f,
                               .vibratoHz = 1e6f,
                               .vibratoSemitones = 50,
                               .filter = Filter::BandPass,
                               .cutoffHz = 0,
                               .resonance = -3})},
    };
    for (const auto& [name, recipe] : cases) {
        const std::vector<float> clip = engine::Synthesize(recipe, kRate);
        // A length that ends between two samples is rounded up to a whole one. This is an ASSERT
        // because the checks below read the clip's last sample.
        ASSERT_EQ(clip.size(), static_cast<std::size_t>(std::ceil(engine::RecipeLength(recipe) * kRate)))
            << name;
        float peak = 0;
        for (float s : clip) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        // The clip is scaled by its own peak, so even a gain of 1e30 comes out at 1.
        EXPECT_NEAR(peak, 1.0f, 1e-5f) << name;
        // Exactly zero, not merely quiet: a clip that stops on any other value jumps when it ends,
        // which is heard as a click.
        EXPECT_EQ(clip.back(), 0.0f) << name;
    }
    EXPECT_EQ(engine::Synthesize(SoundRecipe{}, kRate), std::vector<float>(1, 0.0f))
        << "no layers: one silent sample";
}

TEST(Synth, EveryWavePlaysAtItsPitch) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        // Start and end pitch are equal, so nothing glides and the count depends on the wave
        // alone: 440 periods in the held second make 880 changes. The first 100 samples are
        // skipped, and the tolerance of 4 allows for those and for the edges of the window.
        const std::vector<float> clip = engine::Synthesize(
            OneLayer({.wave = wave, .startHz = 440, .endHz = 440, .hold = 1, .decay = 0.01f}), kRate);
        // Two changes of sign a period, over the held second.
        EXPECT_NEAR(SignChanges(clip, 100, kRate), 880, 4) << static_cast<int>(wave);
    }
    const std::vector<float> glide =
        engine::Synthesize(OneLayer({.startHz = 200, .endHz = 800, .hold = 1, .decay = 0.0f}), kRate);
    // The pitch climbs by equal ratios in equal times, 200 * 4^t here. Over the first 0.05 s that
    // averages 1.035 times 200 Hz, so 2 * 200 * 0.05 * 1.035 gives about 20.7 changes.
    EXPECT_NEAR(SignChanges(glide, 0, kRate / 20), 2 * 200 * 0.05 * 1.035, 2) << "starts low";
    // The last 0.05 s averages 0.966 times 800 Hz, about 77.3 changes. With no decay the glide
    // ends where the hold does, at sample kRate.
    EXPECT_NEAR(SignChanges(glide, kRate - kRate / 20, kRate), 2 * 800 * 0.05 * 0.966, 2) << "ends high";
}

// Share of a clip's energy in its sample-to-sample changes: high for treble, low for bass.
double Brightness(const std::vector<float>& s) {
    // A steady sine gives 2 - 2cos(2 pi f / rate), from near 0 in the bass to 4 at half the sample
    // rate. A silent clip would divide zero by zero, so callers need a clip with sound in it.
    double all = 0, changes = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        all += double(s[i]) * s[i];
        changes += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return changes / all;
}

TEST(Synth, TheFiltersKeepTheirBand) {
    const SoundLayer noise{.wave = Wave::Noise, .hold = 0.5f, .decay = 0.05f};
    // Works on a copy, so each call starts from the same unfiltered layer. The seed is the same
    // too, which leaves the filter as the only difference between the results.
    auto filtered = [&](Filter f, float hz) {
        SoundLayer l = noise;
        l.filter = f;
        l.cutoffHz = hz;
        return Brightness(engine::Synthesize(OneLayer(l), kRate));
    };
    const double white = Brightness(engine::Synthesize(OneLayer(noise), kRate));
    // Neighbouring samples of white noise are independent, so the mean square of their difference
    // is twice that of a sample.
    EXPECT_NEAR(white, 2.0, 0.1) << "white noise";
    // A sine at 500 Hz would score about 0.005, and what passes lies mostly below that.
    EXPECT_LT(filtered(Filter::LowPass, 500), 0.01);
    EXPECT_GT(filtered(Filter::HighPass, 8000), 2.2);
    const double band = filtered(Filter::BandPass, 2000);
    EXPECT_GT(band, filtered(Filter::LowPass, 500));
    EXPECT_LT(band, filtered(Filter::HighPass, 8000));
}

TEST(Synth, ALayerRisesOverItsAttackAndFallsOverItsDecay) {
    // The layer's timeline: silence to 0.1 s, attack to 0.15, hold to 0.2, decay to 0.5. The
    // windows below are picked from it.
    const std::vector<float> clip = engine::Synthesize(
        OneLayer(
            {.startHz = 1000, .endHz = 1000, .delay = 0.1f, .attack = 0.05f, .hold = 0.05f, .decay = 0.3f}),
        kRate);
    // Takes seconds and scans the samples from the first index up to but not including the second.
    // The window must lie inside the clip and span at least one period, 1 ms at 1000 Hz, to be
    // sure of meeting a crest.
    auto loudest = [&](float from, float to) {
        float peak = 0;
        for (auto i = std::size_t(from * kRate); i < std::size_t(to * kRate); ++i)
            peak = std::max(peak, std::abs(clip[i]));
        return peak;
    };
    EXPECT_EQ(loudest(0, 0.1f), 0.0f) << "silent until its delay";
    // The window covers 40% to 50% of the attack, so its loudest crest is near its end.
    EXPECT_NEAR(loudest(0.12f, 0.125f), 0.45f, 0.1f) << "halfway up the attack";
    EXPECT_NEAR(loudest(0.15f, 0.2f), 1.0f, 1e-3f) << "held";
    // A fall of 60 dB is a factor of 10^-3 over the full 0.3 s. A third of the way through, the
    // level is 10^-1, or 0.1.
    EXPECT_NEAR(loudest(0.3f, 0.301f), std::pow(10.0f, -3 * 0.1f / 0.3f), 0.02f)
        << "falling to -60 dB over the decay";
}

}  // namespace
