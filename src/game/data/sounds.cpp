/*
 * Describes the game's sound effects as data: each function stacks layers of plain waves or
 * filtered noise, with their own start, envelope and sweep, and then sets how the result is played
 * back. GameSounds gathers the recipes into one list, whose positions are the ids PlaySound passes
 * to the audio engine. The list must therefore keep the order of the Sound enum, and a new effect
 * needs an entry at the same place in both.
 */
#include "game/data/sounds.h"

#include <vector>

namespace client {
namespace {

using engine::Filter;
using engine::SoundLayer;
using engine::SoundRecipe;
using engine::Wave;

// Hands: three quick bursts of band-limited noise (the palms meeting unevenly), then the room.
SoundRecipe Clap() {
    // Fields left out of these initializers keep their defaults; those named must follow the order
    // in which the struct declares them, or the code does not compile.
    SoundRecipe r{.name = "clap", .seed = 11};
    // The gaps are 10 and 11 ms while a burst decays over 14 ms, so each is still sounding when
    // the next begins and the three blur into one clap.
    for (float at : {0.0f, 0.010f, 0.021f})
        r.layers.push_back({.wave = Wave::Noise,
                            .delay = at,
                            .attack = 0.0005f,
                            .decay = 0.014f,
                            .filter = Filter::BandPass,
                            .cutoffHz = 1150,
                            .resonance = 1.3f});
    // The tail enters 7 ms after the last burst (0.028 against 0.021) and decays about twelve
    // times as slowly, 0.17 against 0.014.
    r.layers.push_back({.wave = Wave::Noise,
                        .delay = 0.028f,
                        .attack = 0.001f,
                        .decay = 0.17f,
                        .gain = 0.7f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1000,
                        .cutoffEndHz = 850,
                        .resonance = 0.9f});
    // The priorities set in this file are 1 here and in Splash, 2 for Explosion, 3 for SuperBlow
    // and 5 for the two stings; the remaining recipes leave theirs at the default.
    r.playback = {
        .volume = 0.45f, .maxInstances = 2, .minGapSeconds = 0.05f, .pitchJitter = 0.04f, .priority = 1};
    return r;
}

// A body blow: a slap of mid noise over a falling thump and a short knock. Phones play little
// below 300 Hz, so the blow lives in the slap; the thump adds weight where there are speakers for it.
SoundRecipe MeleeHit() {
    SoundRecipe r{.name = "melee_hit", .seed = 23};
    // The thump names no wave and so takes the default one, a sine, which has no overtones to
    // carry it on small speakers.
    r.layers.push_back({.startHz = 260, .endHz = 80, .attack = 0.001f, .decay = 0.11f, .gain = 0.6f});
    // This is the slap, with the highest gain written in this file. Its band falls from 1500 to
    // 700 Hz and so stays well above the 300 Hz that phones lose.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.045f,
                        .gain = 2.5f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 1500,
                        .cutoffEndHz = 700,
                        .resonance = 0.9f});
    // A quieter, wider noise under the slap: the low-pass lets through everything below its
    // cutoff, where the band-pass keeps a limited region.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.05f,
                        .gain = 0.5f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 2400,
                        .cutoffEndHz = 500});
    // The knock is the shortest layer of the blow. A square at 600 Hz has overtones at 1800 and
    // 3000 Hz, so the 2000 Hz cutoff keeps the first and dulls the rest.
    r.layers.push_back({.wave = Wave::Square,
                        .startHz = 600,
                        .endHz = 200,
                        .attack = 0.0005f,
                        .decay = 0.03f,
                        .gain = 0.3f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 2000});
    r.playback = {.volume = 0.85f, .maxInstances = 4, .minGapSeconds = 0.03f, .pitchJitter = 0.08f};
    return r;
}

// A bright "pew": a square falling fast through a soft filter, with a pop at the muzzle.
SoundRecipe Shot() {
    SoundRecipe r{.name = "shot", .seed = 37};
    // The cutoff closes along with the pitch. At the start the first overtone, 3 x 1400 = 4200 Hz,
    // already lies above the 3200 Hz cutoff; at the end 1140 Hz passes under 1400 and 1900 Hz does
    // not.
    r.layers.push_back({.wave = Wave::Square,
                        .startHz = 1400,
                        .endHz = 380,
                        .attack = 0.001f,
                        .decay = 0.14f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 3200,
                        .cutoffEndHz = 1400});
    // The pop keeps to the range above 1500 Hz, just over the square's highest pitch of 1400 Hz,
    // so it does not muddy the tone.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.0005f,
                        .decay = 0.025f,
                        .gain = 0.5f,
                        .filter = Filter::HighPass,
                        .cutoffHz = 1500});
    r.playback = {.volume = 0.3f, .maxInstances = 4, .minGapSeconds = 0.04f, .pitchJitter = 0.06f};
    return r;
}

// A whoosh: noise through a narrow band that sweeps up as the arm swings through.
SoundRecipe Throw() {
    SoundRecipe r{.name = "throw", .seed = 41};
    // The 70 ms attack is the longest in this file: the noise swells instead of striking, which
    // separates a whoosh from a hit.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.07f,
                        .decay = 0.2f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 450,
                        .cutoffEndHz = 2300,
                        .resonance = 2.2f});
    // A fainter, higher band starting an octave up, 900 against 450 Hz. It enters 20 ms late but
    // rises in 50 ms, so both layers peak together at 70 ms.
    r.layers.push_back({.wave = Wave::Noise,
                        .delay = 0.02f,
                        .attack = 0.05f,
                        .decay = 0.15f,
                        .gain = 0.4f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 900,
                        .cutoffEndHz = 3800,
                        .resonance = 1.5f});
    r.playback = {.volume = 0.4f, .maxInstances = 3, .minGapSeconds = 0.05f, .pitchJitter = 0.1f};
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

// A body in the water: a spray of noise falling in pitch, the plop under it and a few bubbles.
SoundRecipe Splash() {
    SoundRecipe r{.name = "splash", .seed = 79};
    // Noise has no pitch of its own; the fall comes from the band moving from 2500 down to 600 Hz.
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.008f,
                        .decay = 0.45f,
                        .filter = Filter::BandPass,
                        .cutoffHz = 2500,
                        .cutoffEndHz = 600,
                        .resonance = 0.8f});
    r.layers.push_back({.wave = Wave::Noise,
                        .attack = 0.003f,
                        .decay = 0.12f,
                        .gain = 0.6f,
                        .filter = Filter::LowPass,
                        .cutoffHz = 800});
    // Each row is a start time, a start pitch and an end pitch: the first bubble begins at 0.06
    // and rises from 500 to 1100 Hz. All three climb an octave or slightly more, against the
    // falling spray.
    const float bubbles[][3] = {{0.06f, 500, 1100}, {0.13f, 700, 1400}, {0.2f, 420, 900}};
    for (const auto& b : bubbles)
        r.layers.push_back(
            {.startHz = b[1], .endHz = b[2], .delay = b[0], .attack = 0.004f, .decay = 0.05f, .gain = 0.25f});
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

}  // namespace

std::span<const engine::SoundRecipe> GameSounds() {
    // Built on the first call and never changed, so the returned span stays valid after the
    // function returns. The nine entries match Sound::Count; swapping two would make PlaySound
    // start the wrong effect.
    static const std::vector<SoundRecipe> sounds = {Clap(),      MeleeHit(), Shot(), Throw(), SuperBlow(),
                                                    Explosion(), Splash(),   Win(),  Fail()};
    return sounds;
}

}  // namespace client
