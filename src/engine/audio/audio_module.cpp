/*
 * Connects the static Audio calls to the live mixer, and builds and tears down that mixer with its
 * output device. g_live is set once the device has been resumed and cleared by Stop; g_capture
 * heads a chain of captures linked through previous_. Play checks the effects switch, then
 * records, then forwards, so a capture works without a device.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/internal/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Mixer* g_live = nullptr;  // the started module's mixer
AudioCapture* g_capture = nullptr;
bool g_effectsOn = true;

void AddClips(Mixer& mixer, std::span<const SoundRecipe> sounds) {
    for (const SoundRecipe& r : sounds) mixer.Add(Synthesize(r, mixer.sampleRate()), r.playback);
}

}  // namespace

void Audio::Play(SoundId id, float volume) {
    if (!g_effectsOn) return;
    if (g_capture) g_capture->played_.push_back(id);
    if (g_live) g_live->Play(id, volume);
}

bool Audio::on() {
    return g_live != nullptr;
}

void Audio::SetEffectsOn(bool on) {
    g_effectsOn = on;
}

bool Audio::effectsOn() {
    return g_effectsOn;
}

AudioCapture::AudioCapture() : previous_(g_capture) {
    g_capture = this;
}

AudioCapture::~AudioCapture() {
    // Captures must end in the reverse order of their creation, since this puts back the pointer
    // saved at construction.
    g_capture = previous_;
}

int AudioCapture::Count(SoundId id) const {
    return static_cast<int>(std::count(played_.begin(), played_.end(), id));
}

std::unique_ptr<Mixer> MakeMixer(std::span<const SoundRecipe> sounds, int voices, int sampleRate,
                                 const MusicRecipe* music) {
    auto mixer = std::make_unique<Mixer>(voices, sampleRate);
    AddClips(*mixer, sounds);
    if (music) mixer->SetMusic(SynthesizeLoop(*music, sampleRate));
    return mixer;
}

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() {
    Stop();
}

bool AudioModule::Start(std::span<const SoundRecipe> sounds, const MusicRecipe* music) {
    Stop();
    auto mixer = std::make_unique<Mixer>(kVoices, kSampleRate);
    std::string why;
    // The device opens paused, so the clips are made only when there is someone to hear them.
    device_ = AudioDevice::Open(*mixer, &why);
    if (!device_) {
        Log::Info("Audio| no sound device, playing silent: " + why);
        return false;
    }
    AddClips(*mixer, sounds);
    if (music) mixer->SetMusic(SynthesizeLoop(*music, kSampleRate));
    // The device holds the Mixer's address since Open; moving the unique_ptr leaves the Mixer
    // where it is.
    mixer_ = std::move(mixer);
    device_->Resume();
    g_live = mixer_.get();
    Log::Debug("Audio| " + std::to_string(sounds.size()) + " sounds on " + device_->driver());
    return true;
}

void AudioModule::Stop() {
    // Cleared before the mixer is destroyed, so Play cannot reach a dead one; another module's
    // live mixer is left alone.
    if (g_live == mixer_.get()) g_live = nullptr;
    device_.reset();  // joins SDL's audio thread before the mixer goes
    mixer_.reset();
}

}  // namespace engine
