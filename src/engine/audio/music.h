#pragma once
// The music: one synthesized loop that the mixer plays under the effects, at its own volume,
// quieter for a while after each Duck() (a fight), and not at all while switched off. The switch
// and the levels are plain atomics, so the game's thread (or its settings) sets them while the
// audio thread reads them.
//
//   engine::Music::Global().enabled = false;   // the player's setting
//   engine::Music::Global().Duck();            // a hit landed: the music steps back
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

class Music {
  public:
    std::atomic<bool> enabled{true};
    std::atomic<float> volume{0.22f};     // the loop's level when nothing happens
    std::atomic<float> duckLevel{0.45f};  // its share of that level under a fight
    float duckSeconds = 1.6f;             // how long a Duck() lasts

    static Music& Global();

    void Duck() { ducks_.fetch_add(1, std::memory_order_relaxed); }
    std::uint32_t ducks() const { return ducks_.load(std::memory_order_relaxed); }

  private:
    std::atomic<std::uint32_t> ducks_{0};
};

// A recipe's notes made into a loop of `loopSeconds`: what rings past the loop's end is folded onto
// its start, so the seam does not click; normalised to a peak of 1.
std::vector<float> SynthesizeLoop(const MusicRecipe& music, int sampleRate);

}  // namespace engine
