#pragma once
// The game's sound effects, raised in one line from any system or view:
//
//   PlaySound(Sound::MeleeHit);
//   PlaySound(Sound::Explosion, 0.6f);   // quieter than its own volume
//
// Silent when sound is off (headless, --mute, no device). Sounds never change the world, so a
// seeded run is the same with and without them.
#include <span>

#include "engine/audio/audio.h"
#include "engine/audio/sound_recipe.h"

namespace client {

enum class Sound : engine::SoundId {
    Clap,       // the hero's clap that calls a new clone
    MeleeHit,   // a blow lands
    Shot,       // a bullet leaves a shooter (enemy or hero)
    Throw,      // a projectile of the attack fly's volley leaves the hero
    SuperBlow,  // the super blow strikes
    Explosion,  // a prop bursts
    Splash,     // a falling body hits the water
    Win,        // the level is won
    Fail,       // the level is lost
    Count
};

inline void PlaySound(Sound sound, float volume = 1) {
    engine::Audio::Play(static_cast<engine::SoundId>(sound), volume);
}

// The recipes in the order of Sound, for engine::AudioModule::Start.
std::span<const engine::SoundRecipe> GameSounds();
// The music loop that plays under them (switched and ducked through engine::Music).
const engine::MusicRecipe& GameMusic();

}  // namespace client
