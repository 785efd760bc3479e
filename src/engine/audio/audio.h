#pragma once
// Sound effects for systems and views, in one line and without knowing SDL:
//
//   engine::Audio::Play(id);          // id: the place of the sound's recipe given to AudioModule
//   engine::Audio::Play(id, 0.5f);    // at half its volume
//
// Silent (and free) when no sound runs: headless, --mute, or no output device. Call it from the
// game's thread; it never waits for the audio thread and never touches the game's random numbers.
// Tests hear what was asked for through an AudioCapture, sound device or not.
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

class Audio {
  public:
    static void Play(SoundId id, float volume = 1);
    // Whether sounds are heard: an AudioModule runs with an open device.
    static bool on();
    // The player's switch for the effects (the settings' "sound"): off, Play asks for nothing.
    static void SetEffectsOn(bool on);
    static bool effectsOn();
};

// Collects the sounds asked for while alive, for tests; the one before it resumes when it goes.
class AudioCapture {
  public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    const std::vector<SoundId>& played() const { return played_; }
    int Count(SoundId id) const;

  private:
    friend class Audio;
    std::vector<SoundId> played_;
    AudioCapture* previous_;
};

}  // namespace engine
