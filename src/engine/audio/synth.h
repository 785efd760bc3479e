#pragma once
// Makes a recipe's clip: mono samples at `sampleRate`, the layers summed, normalised to a peak of 1
// and faded to silence at the end. The same recipe always makes the same clip; the noise comes from
// the recipe's own seed, never from the game's random generator, so sound leaves seeded runs alone.
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

// Seconds from the clip's start to the end of its longest layer.
float RecipeLength(const SoundRecipe& recipe);

}  // namespace engine
