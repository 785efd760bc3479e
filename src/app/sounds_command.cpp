/*
 * Renders a fixed programme of sounds into one buffer and writes it as a WAV file.
 * RunSoundsCommand lays out a timeline of Cues: every recipe alone, a Fight, then the music with a
 * second Fight under it. It sorts them by time and walks the buffer block by block, starting the
 * cues that are due before mixing each block. The music is switched and ducked through the global
 * Music object, not through cues.
 */
#include "app/sounds_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <system_error>

#include "engine/audio/audio_module.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/platform/file_io.h"
#include "game/data/sounds.h"

namespace app {
namespace {

using client::Sound;

constexpr int kRate = engine::AudioModule::kSampleRate;
constexpr int kBlock = 512;  // as the device pulls

// `at` counts from the start of the whole recording.
struct Cue {
    float at;  // seconds
    Sound sound;
};

// A second and a half of a fight, as the systems would raise it frame by frame.
std::vector<Cue> Fight(float start) {
    // Grouped by sound, not by time; the caller has to sort the cues before playing them.
    std::vector<Cue> cues;
    for (int i = 0; i < 12; ++i) cues.push_back({start + 0.11f * float(i), Sound::MeleeHit});
    for (int i = 0; i < 8; ++i) cues.push_back({start + 0.05f + 0.19f * float(i), Sound::Shot});
    for (int i = 0; i < 20; ++i)
        cues.push_back({start + 0.6f, Sound::MeleeHit});  // a crowd's blows, one frame
    for (int i = 0; i < 5; ++i) cues.push_back({start + 0.3f + 0.06f * float(i), Sound::Throw});
    cues.push_back({start + 0.7f, Sound::Explosion});
    cues.push_back({start + 0.75f, Sound::Explosion});
    cues.push_back({start + 0.9f, Sound::Splash});
    cues.push_back({start + 1.1f, Sound::SuperBlow});
    cues.push_back({start + 1.6f, Sound::Win});
    return cues;
}

}  // namespace

int RunSoundsCommand(const std::vector<std::string>& args) {
    // A word starting with "--" is refused, so that a mistyped flag does not become the name of
    // the output file.
    if (args.size() != 1 || args[0].starts_with("--")) {
        std::fprintf(stderr, "echo-army sounds: usage: sounds FILE.wav\n");
        return 2;
    }
    const std::span<const engine::SoundRecipe> recipes = client::GameSounds();
    const engine::MusicRecipe& musicRecipe = client::GameMusic();
    std::unique_ptr<engine::Mixer> mixer =
        engine::MakeMixer(recipes, engine::AudioModule::kVoices, kRate, &musicRecipe);
    // The effects first on their own; the music comes in at the end.
    engine::Music& music = engine::Music::Global();
    music.enabled = false;

    std::vector<Cue> cues;
    float at = 0.2f;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // The index serves as the sound's number, so the recipes must stand in the order of the
        // Sound values.
        cues.push_back({at, static_cast<Sound>(i)});
        std::printf("%6.2f s  %-11s %.2f s\n", at, recipes[i].name.c_str(), engine::RecipeLength(recipes[i]));
        at += engine::RecipeLength(recipes[i]) + 0.3f;
    }
    std::printf("%6.2f s  a fight\n", at);
    const std::vector<Cue> fight = Fight(at);
    cues.insert(cues.end(), fight.begin(), fight.end());
    // The fight's last cue comes 1.6 s in, which leaves 1.9 s for its sounds to die away before
    // the music.
    const float musicAt = at + 3.5f;
    // Under the music, a fight from its second bar on: the music steps back while it lasts.
    const float fightUnderMusic = musicAt + 4 * 0.6f;
    std::printf("%6.2f s  music, %.1f s loop played twice, a fight under it at %.2f s\n", musicAt,
                musicRecipe.loopSeconds, fightUnderMusic);
    const std::vector<Cue> underMusic = Fight(fightUnderMusic);
    cues.insert(cues.end(), underMusic.begin(), underMusic.end());
    // The playing loop stops at the first cue not yet due, so an unsorted list would hold back
    // earlier ones. Cues at equal times keep the order they were added in.
    std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    const float end = musicAt + 2 * musicRecipe.loopSeconds + 0.5f;

    std::vector<float> out(static_cast<std::size_t>(end * kRate));
    std::size_t next = 0;
    for (std::size_t pos = 0; pos < out.size(); pos += kBlock) {
        const float now = float(pos) / kRate;
        // Off for the last half second, so that the file does not end on the music's last sample.
        music.enabled = now >= musicAt && now < end - 0.5f;
        // `next` carries over between blocks, so each cue plays once. One that falls inside a
        // block waits for the next block's start, less than 512 samples later.
        for (; next < cues.size() && cues[next].at <= now; ++next) {
            mixer->Play(static_cast<engine::SoundId>(cues[next].sound));
            // Only cues of the second fight are this late.
            if (cues[next].at >= musicAt) music.Duck();
        }
        // The last block is cut to what remains of the buffer.
        const std::size_t n = std::min<std::size_t>(kBlock, out.size() - pos);
        mixer->Mix(std::span<float>(out).subspan(pos, n));
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    try {
        engine::WriteFileAtomically(args[0], engine::EncodeWav(out, kRate));
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "echo-army sounds: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %.1f s, peak %.3f\n", args[0].c_str(), end, peak);
    return 0;
}

}  // namespace app
