#pragma once
// Sound in the program: Start() opens the default output and synthesizes the sounds into a mixer that
// SDL's audio thread plays; from then on engine::Audio::Play reaches it. Without an output device
// the module says so in one log line and the game runs silent. Headless and muted runs never start
// it, so they open no device and make nothing.
//
//   engine::AudioModule audio;
//   if (!muted) audio.Start(recipes);   // a sound's id is the place of its recipe
#include <memory>
#include <span>

#include "engine/audio/sound_recipe.h"

namespace engine {

class AudioDevice;
class Mixer;

class AudioModule {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kVoices = 24;

    AudioModule();
    ~AudioModule();
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // True when sound is on; false (after one log line) when there is no output device.
    // The music loop, when given, plays under the sounds (see engine::Music).
    bool Start(std::span<const SoundRecipe> sounds, const MusicRecipe* music = nullptr);
    void Stop();
    bool on() const { return device_ != nullptr; }

  private:
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
};

// The recipes' clips in one mixer, ids in order (for the device and for tools that render offline).
std::unique_ptr<Mixer> MakeMixer(std::span<const SoundRecipe> sounds, int voices, int sampleRate,
                                 const MusicRecipe* music = nullptr);

}  // namespace engine
