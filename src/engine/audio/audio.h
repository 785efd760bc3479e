#pragma once
// Sound effects for systems and views, in one line and without knowing SDL:
//
//   engine::Audio::Play(id);          // id: the place of the sound's recipe given to AudioModule
//   engine::Audio::Play(id, 0.5f);    // at half its volume
//
// Silent (and free) when no sound runs: headless, --mute, or no output device. Call it from the
// game's thread; it never waits for the audio thread and never touches the game's random numbers.
#include "engine/audio/sound_recipe.h"

namespace engine {

class Audio {
  public:
    static void Play(SoundId id, float volume = 1);
    // Whether sounds are heard: an AudioModule runs with an open device.
    static bool on();
};

}  // namespace engine
