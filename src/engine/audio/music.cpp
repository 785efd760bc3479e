/*
 * Folds a recipe's rendered notes into a loop buffer of fixed length, and holds the one shared
 * music state.
 */
#include "engine/audio/music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth.h"

namespace engine {

Music& Music::Global() {
    static Music music;
    return music;
}

std::vector<float> SynthesizeLoop(const MusicRecipe& music, int sampleRate) {
    std::vector<float> clip = Synthesize(music.notes, sampleRate);
    const auto loop = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(music.loopSeconds * static_cast<float>(sampleRate))));
    if (clip.size() < loop) clip.resize(loop, 0.0f);
    // Each target lies below loop, so a tail sample is folded just once: with an 8 s loop at 48000
    // Hz, sample 400000 lands on 16000.
    for (std::size_t i = loop; i < clip.size(); ++i) clip[i % loop] += clip[i];
    clip.resize(loop);
    float peak = 0;
    for (float s : clip) peak = std::max(peak, std::abs(s));
    if (peak > 0)
        for (float& s : clip) s /= peak;
    return clip;
}

}  // namespace engine
