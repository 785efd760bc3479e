#pragma once
// A sound effect as plain data: a few layers (tones and noise, each with its own pitch sweep,
// envelope and filter) summed into one short clip at start, and how the mixer treats the clip.
//
//   SoundRecipe hit;
//   hit.layers.push_back({.wave = Wave::Sine, .startHz = 160, .endHz = 55, .decay = 0.09f});
//   hit.layers.push_back({.wave = Wave::Noise, .decay = 0.03f, .filter = Filter::LowPass, .cutoffHz = 2500});
//   hit.playback = {.volume = 0.6f, .maxInstances = 4, .pitchJitter = 0.06f};
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound as the mixer and engine::Audio::Play know it: the place of its recipe in the list given
// to the mixer.
using SoundId = std::uint16_t;

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };
enum class Filter : std::uint8_t { None, LowPass, BandPass, HighPass };

struct SoundLayer {
    Wave wave = Wave::Sine;
    // Pitch glides exponentially from startHz to endHz over the layer (noise has no pitch).
    float startHz = 440;
    float endHz = 440;
    // Seconds from the clip's start to the layer's start.
    float delay = 0;
    // Linear rise, then an exponential fall that reaches -60 dB `decay` seconds after the hold.
    float attack = 0.002f;
    float hold = 0;
    float decay = 0.2f;
    float gain = 1;
    // Pitch wobble in semitones at vibratoHz (a sad trombone, a wobbling bubble).
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    // A state-variable filter whose cutoff glides from cutoffHz to cutoffEndHz (0: it stays).
    Filter filter = Filter::None;
    float cutoffHz = 1000;
    float cutoffEndHz = 0;
    float resonance = 0.7f;  // the filter's Q
};

// How the mixer treats a sound's clip.
struct SoundPlayback {
    // Peak level of the clip as mixed, 0 to 1 (the synthesizer normalises every clip to a peak of 1).
    float volume = 0.5f;
    // Copies of this sound that may sound at once; a new one replaces the oldest copy. 0: no limit.
    int maxInstances = 0;
    // Starts closer than this to the last start of the same sound are dropped (a crowd's blows in
    // one frame are one blow, not a clipped wall of copies).
    float minGapSeconds = 0;
    // Each start plays a little faster or slower, up to this share (0.05: up to 5%), so repeats differ.
    float pitchJitter = 0;
    // When every voice sounds, a new sound takes the voice of one of lower or equal priority.
    int priority = 0;
};

struct SoundRecipe {
    std::string name{};  // for logs and tools
    std::vector<SoundLayer> layers{};
    std::uint32_t seed = 1;  // the noise of the clip, so every start makes the same clip
    SoundPlayback playback{};
};

// A music loop: notes laid out as one recipe's layers, played round every `loopSeconds`.
struct MusicRecipe {
    SoundRecipe notes{};
    float loopSeconds = 8;
};

}  // namespace engine
