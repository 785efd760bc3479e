#include "game/data/sounds.h"

#include <vector>

namespace client {
namespace {

using engine::Filter;
using engine::SoundLayer;
using engine::SoundRecipe;
using engine::Wave;

// Hands: three quick, bright bursts of noise (the palms meeting unevenly) and a short sparkle above
// them, the call that brings a clone: nothing else in the game rings like it.
SoundRecipe Clap() {
    SoundRecipe r{.name = "clap", .seed = 11};
    for (float at : {0.0f, 0.008f, 0.017f})
        r.layers.push_back({.wave = Wave::Noise,
                            .delay = at,
                            .attack = 0.0005f,
                            .decay = 0.01f,
                            .filter = Filter::BandPass,
                            .cutoffHz = 2300,
                            .resonance = 1.6f});
    r.layers.push_back({.wave = Wave::Noise,
                        .delay = 0.022f,
                        .attack = 0.001f,
                        .decay = 0.08f,
                        .gain = 0.5f,
                        .filter = Filter::HighPass,
                        .cutoffHz = 1800});
    for (float hz : {1568.0f, 2093.0f})
        r.layers.push_back({.wave = Wave::Sine,
                            .startHz = hz,
                            .endHz = hz,
                            .delay = 0.03f + (hz > 2000 ? 0.05f : 0.0f),
                            .attack = 0.003f,
                            .decay = 0.22f,
                            .gain = 0.35f});
    r.playback = {
        .volume = 0.4f, .maxInstances = 2, .minGapSeconds = 0.05f, .pitchJitter = 0.04f, .priority = 1};
    return r;
}

// A body blow: a slap of mid noise over a falling thump and a short knock. Phones play little
// below 300 Hz, so the blow lives in the slap; the thump adds weight where there are speakers for it.
SoundRecipe MeleeHit() {
    SoundRecipe r{.name = "melee_hit", .seed = 23};
    r.layers.push_back({.startHz = 260, .endHz = 80, .attack = 0.001f, .decay = 0.11f, .gain = 0.6f});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.045f,
                        .gain = 2.5f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1500,
                        .cutoffEndHz = 700,
                        .resonance = 0.9f});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.05f,
                        .gain = 0.5f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 2400,
                        .cutoffEndHz = 500});
    r.layers.push_back({.wave = Wave::Square,
                        .startHz = 600,
                        .endHz = 200,
                        .attack = 0.0005f,
                        .decay = 0.03f,
                        .gain = 0.3f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 2000});
    r.playback = {.volume = 0.7f, .maxInstances = 4, .minGapSeconds = 0.03f, .pitchJitter = 0.08f};
    return r;
}

// A bright "pew": a square falling fast through a soft filter, with a pop at the muzzle.
SoundRecipe Shot() {
    SoundRecipe r{.name = "shot", .seed = 37};
    r.layers.push_back({.wave = Wave::Square,
                        .startHz = 1400,
                        .endHz = 380,
                        .attack = 0.001f,
                        .decay = 0.14f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 3200,
                        .cutoffEndHz = 1400});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.025f,
                        .gain = 0.5f,
                        .filter = Filter::HighPass,
                        .cutoffHz = 1500});
    // The most frequent sound: clear above the fight's blows, never louder than them.
    r.playback = {.volume = 0.42f, .maxInstances = 4, .minGapSeconds = 0.04f, .pitchJitter = 0.06f};
    return r;
}

// A bolt leaves the hand: a tonal zip rising fast through a soft filter, over a thin whoosh; a
// pitch glide where the clap taps and the splash washes.
SoundRecipe Throw() {
    SoundRecipe r{.name = "throw", .seed = 41};
    r.layers.push_back({.wave = Wave::Square,
                        .startHz = 220,
                        .endHz = 1500,
                        .attack = 0.004f,
                        .decay = 0.13f,
                        .gain = 0.8f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 1200,
                        .cutoffEndHz = 3500});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.03f,
                        .decay = 0.12f,
                        .gain = 0.3f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1200,
                        .cutoffEndHz = 4000,
                        .resonance = 1.2f});
    r.playback = {.volume = 0.3f, .maxInstances = 3, .minGapSeconds = 0.05f, .pitchJitter = 0.1f};
    return r;
}

// The big one: a deep falling boom, a crack of mid noise, a roar closing down, a growl and a
// bright ring over it.
SoundRecipe SuperBlow() {
    SoundRecipe r{.name = "super_blow", .seed = 53};
    // The hold keeps the boom at full level for 50 ms before the long decay, while the pitch drops
    // from 110 to 32 Hz, close to two octaves.
    r.layers.push_back({.startHz = 110, .endHz = 32, .attack = 0.003f, .hold = 0.05f, .decay = 0.85f});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.001f,
                        .decay = 0.3f,
                        .gain = 0.8f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1800,
                        .cutoffEndHz = 600,
                        .resonance = 0.8f});
    // The roar outlasts the crack, 0.75 against 0.3, and its cutoff sinks to 150 Hz, so what
    // remains at the end is mostly rumble.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.002f,
                        .decay = 0.75f,
                        .gain = 0.9f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 5000,
                        .cutoffEndHz = 150});
    // The growl drops two octaves, 220 to 55 Hz; a saw carries all the harmonics, which the
    // closing filter then takes away from the top.
    r.layers.push_back({.wave = Wave::Saw,
                        .startHz = 220,
                        .endHz = 55,
                        .attack = 0.005f,
                        .decay = 0.6f,
                        .gain = 0.5f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 2000,
                        .cutoffEndHz = 300});
    // The one layer here that rises, by a fifth from 880 to 1320 Hz; the low gain of 0.15 keeps it
    // a shimmer over the boom.
    r.layers.push_back({.wave = Wave::Triangle,
                        .startHz = 880,
                        .endHz = 1320,
                        .attack = 0.01f,
                        .decay = 0.5f,
                        .gain = 0.15f,
                        .vibratoHz = 9,
                        .vibratoSemitones = 0.3f});
    r.playback = {.volume = 0.8f, .maxInstances = 1, .priority = 3};
    return r;
}

// A prop bursts: a wide noise blast darkening as it fades, a rumble of low-mid noise, a low thump
// and a crackle of splinters.
SoundRecipe Explosion() {
    SoundRecipe r{.name = "explosion", .seed = 67};
    // Held for 40 ms at full level, then darkened by a cutoff that falls from 5000 to 200 Hz.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.001f,
                        .hold = 0.04f,
                        .decay = 0.9f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 5000,
                        .cutoffEndHz = 200});
    // No end cutoff is given, so nothing here asks for a sweep: the rumble's band is set at 450 Hz
    // while the blast above it closes.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.003f,
                        .decay = 0.8f,
                        .gain = 0.6f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 450,
                        .resonance = 0.8f});
    r.layers.push_back({.startHz = 75, .endHz = 30, .attack = 0.002f, .decay = 0.6f, .gain = 0.8f});
    // The crackle starts at 50 ms, just after the blast's attack and hold end at 41 ms, and sits
    // above 3000 Hz, so it is heard as the blast darkens.
    r.layers.push_back({.wave = Wave::Noise,
                        .delay = 0.05f,
                        .attack = 0.002f,
                        .decay = 0.25f,
                        .gain = 0.4f,
                        .filter = Filter::HighPass,
                        .cutoffHz = 3000});
    r.playback = {
        .volume = 0.6f, .maxInstances = 3, .minGapSeconds = 0.06f, .pitchJitter = 0.08f, .priority = 2};
    return r;
}

// A body in the water: a deep plop, a wash of dark noise closing down slowly and a run of bubbles;
// low and long where the clap is bright and short.
SoundRecipe Splash() {
    SoundRecipe r{.name = "splash", .seed = 79};
    r.layers.push_back({.startHz = 420, .endHz = 110, .attack = 0.002f, .decay = 0.16f, .gain = 0.9f});
    r.layers.push_back({.wave = Wave::Noise,
                        .delay = 0.01f,
                        .attack = 0.02f,
                        .decay = 0.7f,
                        .gain = 0.8f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1300,
                        .cutoffEndHz = 280,
                        .resonance = 0.7f});
    const float bubbles[][3] = {
        {0.09f, 380, 900}, {0.16f, 520, 1150}, {0.24f, 300, 720}, {0.33f, 460, 1000}, {0.45f, 350, 820}};
    for (const auto& b : bubbles)
        r.layers.push_back(
            {.startHz = b[1], .endHz = b[2], .delay = b[0], .attack = 0.004f, .decay = 0.06f, .gain = 0.35f});
    r.playback = {
        .volume = 0.55f, .maxInstances = 3, .minGapSeconds = 0.05f, .pitchJitter = 0.1f, .priority = 1};
    return r;
}

// A note of the stings: a soft triangle with a sine an octave up.
void Note(SoundRecipe& r, float at, float hz, float hold, float decay, float vibrato) {
    // Equal start and end pitches keep the note steady, so a vibrato of 0 semitones leaves it
    // quite still.
    r.layers.push_back({.wave = Wave::Triangle,
                        .startHz = hz,
                        .endHz = hz,
                        .delay = at,
                        .attack = 0.006f,
                        .hold = hold,
                        .decay = decay,
                        .vibratoHz = 5.5f,
                        .vibratoSemitones = vibrato});
    // The octave fades sooner than the note itself: a decay of 0.35 becomes 0.21 here, so the note
    // starts bright and ends soft.
    r.layers.push_back({.startHz = 2 * hz,
                        .endHz = 2 * hz,
                        .delay = at,
                        .attack = 0.004f,
                        .hold = hold,
                        .decay = decay * 0.6f,
                        .gain = 0.3f});
}

// Up the major chord to the octave, the last note held.
SoundRecipe Win() {
    SoundRecipe r{.name = "win", .seed = 83};
    // Notes start 0.11 apart but last about 0.4 (0.006 + 0.05 + 0.35), so they ring over one
    // another and build up the chord.
    Note(r, 0.0f, 523.25f, 0.05f, 0.35f, 0);
    Note(r, 0.11f, 659.25f, 0.05f, 0.35f, 0);
    Note(r, 0.22f, 783.99f, 0.05f, 0.35f, 0);
    // Twice the pitch of the first note, with three times the hold and the only vibrato of the
    // four.
    Note(r, 0.33f, 1046.5f, 0.15f, 0.9f, 0.15f);
    r.playback = {.volume = 0.3f, .maxInstances = 1, .priority = 5};
    return r;
}

// A muted horn stepping down by semitones, the last note sagging and wobbling.
SoundRecipe Fail() {
    SoundRecipe r{.name = "fail", .seed = 97};
    const float notes[] = {392.0f, 369.99f, 349.23f};
    // Starts fall at 0, 0.3 and 0.6. A note lasts 0.02 + 0.16 + 0.15 = 0.33, so each slightly
    // overlaps the next and the line has no gaps.
    for (int i = 0; i < 3; ++i)
        r.layers.push_back({.wave = Wave::Saw,
                            .startHz = notes[i],
                            .endHz = notes[i],
                            .delay = 0.3f * static_cast<float>(i),
                            .attack = 0.02f,
                            .hold = 0.16f,
                            .decay = 0.15f,
                            .filter = Filter::LowPass,
                            .cutoffHz = 1400,
                            .cutoffEndHz = 700});
    // The fourth note keeps the 0.3 spacing and is one more semitone down; it then slides to 300
    // Hz, a further semitone and a half or so.
    r.layers.push_back({.wave = Wave::Saw,
                        .startHz = 329.63f,
                        .endHz = 300,
                        .delay = 0.9f,
                        .attack = 0.02f,
                        .hold = 0.45f,
                        .decay = 0.6f,
                        .vibratoHz = 5,
                        .vibratoSemitones = 0.3f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 1400,
                        .cutoffEndHz = 500});
    r.playback = {.volume = 0.3f, .maxInstances = 1, .priority = 5};
    return r;
}

// The loop under the game: four bars at 100 beats a minute, A minor - F - C - G, with a bass on
// every beat, a kick and a soft snare, ticking hats, a held pad and a square arpeggio.
engine::MusicRecipe Music() {
    constexpr float kBeat = 0.6f;
    struct Chord {
        float bass;
        float tones[3];
    };
    const Chord chords[] = {{110.0f, {220.0f, 261.63f, 329.63f}},
                            {87.31f, {174.61f, 220.0f, 261.63f}},
                            {130.81f, {261.63f, 329.63f, 392.0f}},
                            {98.0f, {196.0f, 246.94f, 293.66f}}};
    engine::MusicRecipe m{.notes = {.name = "music", .seed = 101}, .loopSeconds = 16 * kBeat};
    auto& notes = m.notes.layers;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const float start = static_cast<float>(bar) * 4 * kBeat;
        for (float tone : c.tones)
            notes.push_back({.wave = Wave::Triangle,
                             .startHz = tone,
                             .endHz = tone,
                             .delay = start,
                             .attack = 0.25f,
                             .hold = 3.6f * kBeat,
                             .decay = 0.9f,
                             .gain = 0.16f,
                             .vibratoHz = 4.5f,
                             .vibratoSemitones = 0.05f});
        for (int beat = 0; beat < 4; ++beat) {
            const float at = start + static_cast<float>(beat) * kBeat;
            notes.push_back({.wave = Wave::Triangle,
                             .startHz = c.bass,
                             .endHz = c.bass,
                             .delay = at,
                             .attack = 0.005f,
                             .hold = 0.2f,
                             .decay = 0.3f,
                             .gain = 0.75f});
            if (beat % 2 == 0)
                notes.push_back({.startHz = 140, .endHz = 45, .delay = at, .attack = 0.001f, .decay = 0.22f});
            else
                notes.push_back({.wave = Wave::Noise,
                                 .delay = at,
                                 .attack = 0.001f,
                                 .decay = 0.11f,
                                 .gain = 0.3f,
                                 .filter = Filter::BandPass,
                                 .cutoffHz = 1600,
                                 .resonance = 0.8f});
            for (int half = 0; half < 2; ++half) {
                const float t = at + 0.5f * kBeat * static_cast<float>(half);
                notes.push_back({.wave = Wave::Noise,
                                 .delay = t,
                                 .attack = 0.0005f,
                                 .decay = 0.03f,
                                 .gain = half == 1 ? 0.2f : 0.1f,
                                 .filter = Filter::HighPass,
                                 .cutoffHz = 7000});
                const float tone = 2 * c.tones[(beat * 2 + half) % 3];
                notes.push_back({.wave = Wave::Square,
                                 .startHz = tone,
                                 .endHz = tone,
                                 .delay = t,
                                 .attack = 0.003f,
                                 .decay = 0.16f,
                                 .gain = 0.09f,
                                 .filter = Filter::LowPass,
                                 .cutoffHz = 1900});
            }
        }
    }
    return m;
}

}  // namespace

const engine::MusicRecipe& GameMusic() {
    static const engine::MusicRecipe music = Music();
    return music;
}

std::span<const engine::SoundRecipe> GameSounds() {
    // Built on the first call and never changed, so the returned span stays valid after the
    // function returns. The nine entries match Sound::Count; swapping two would make PlaySound
    // start the wrong effect.
    static const std::vector<SoundRecipe> sounds = {Clap(),      MeleeHit(), Shot(), Throw(), SuperBlow(),
                                                    Explosion(), Splash(),   Win(),  Fail()};
    return sounds;
}

}  // namespace client
