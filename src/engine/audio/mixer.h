#pragma once
// Mixes short clips into one mono stream. A fixed set of voices each plays one clip at its own
// volume and speed; when every voice sounds, a new sound takes the voice of the oldest sound of no
// higher priority, which fades out over a couple of milliseconds rather than clicking off. The sum
// goes through a soft limiter, so a crowd of blows gets louder without ever clipping hard.
//
// The game's thread asks for sounds with Play(); the audio thread calls Mix(), which first starts
// what was asked since its last call. The two meet in a fixed ring of requests: neither side locks,
// waits or allocates once the clips are in.
//
//   Mixer mixer(16, 44100);
//   SoundId clap = mixer.Add(Synthesize(recipe, 44100), recipe.playback);   // before playing
//   mixer.Play(clap);            // the game's thread
//   mixer.Mix(buffer);           // the audio thread
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/internal/audio_random.h"
#include "engine/audio/music.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

// Identity up to kClipKnee, then a smooth bend towards 1 that never passes it.
float SoftClip(float x);

class Mixer {
  public:
    static constexpr std::uint32_t kQueueSize = 256;  // requests between two mixes; more are dropped
    static constexpr int kFadeFrames = 96;            // a taken voice's fade-out (2 ms at 48 kHz)
    static constexpr float kClipKnee = 0.7f;
    static constexpr float kDefaultMasterVolume = 0.8f;

    Mixer(int voiceCount, int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Setting up, before any Play or Mix: the clip's samples, its playback rules; ids count from 0.
    SoundId Add(std::vector<float> clip, const SoundPlayback& playback);
    int soundCount() const { return static_cast<int>(sounds_.size()); }
    int sampleRate() const { return sampleRate_; }

    // The game's thread. `volume` scales the sound's own volume. False when the id is unknown or
    // the ring is full (the request is dropped).
    bool Play(SoundId id, float volume = 1);
    // Setting up: the music loop played under the voices while `settings` say so (the global
    // Music unless a test brings its own).
    void SetMusic(std::vector<float> loop, const Music* settings = nullptr);
    void SetMasterVolume(float volume);

    // The audio thread: starts the requested sounds, then fills `out` with the mixed voices.
    void Mix(std::span<float> out);

    // What the audio thread sees (for tests and tools).
    int activeVoices() const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The sound a voice plays (or will play once its fade-out ends); -1 when it is free.
    int voiceSound(int voice) const;
    std::uint32_t droppedRequests() const { return dropped_.load(std::memory_order_relaxed); }

  private:
    struct Sound {
        std::vector<float> samples;  // the clip and one silent sample past its end
        SoundPlayback playback;
        std::int64_t gapFrames = 0;
        std::int64_t lastStart = 0;
    };
    struct Take {
        int sound = -1;
        float step = 1;
        float gain = 0;
        std::uint64_t serial = 0;
    };
    struct Voice {
        Take now;       // what sounds
        Take next;      // what starts when the fade-out ends
        float pos = 0;  // in samples of the clip
        int fadeLeft = 0;
        const Take& owner() const { return fadeLeft > 0 ? next : now; }
    };
    struct Request {
        SoundId sound;
        float volume;
    };

    void Start(const Request& request);
    int PickVoice(int sound) const;
    void MixVoice(Voice& voice, float* out, int frames);
    void MixMusic(float* out, int frames);
    float SampleAt(const Voice& voice) const;

    int sampleRate_;
    std::vector<Sound> sounds_;
    std::vector<Voice> voices_;
    std::array<Request, kQueueSize> ring_{};
    std::atomic<std::uint32_t> head_{0};  // written by Play
    std::atomic<std::uint32_t> tail_{0};  // written by Mix
    std::atomic<std::uint32_t> dropped_{0};
    std::atomic<float> master_{kDefaultMasterVolume};
    std::int64_t clock_ = 0;  // samples mixed so far
    std::uint64_t serial_ = 0;
    AudioRandom jitter_{0x5EED5EEDu};
    std::vector<float> music_;
    const Music* musicSettings_ = nullptr;
    std::size_t musicPos_ = 0;
    float musicGain_ = 0;
    std::uint32_t ducksSeen_ = 0;
    std::int64_t duckLeft_ = 0;  // samples
};

}  // namespace engine
