#pragma once
// The sound output through SDL: SDL's audio thread pulls mixed blocks from a Mixer. The only place
// that talks to SDL audio.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
  public:
    // Opens the default output, paused, for `mixer` (mono floats at its sample rate; SDL converts to
    // what the hardware wants). Null with the reason in `why` when there is no output to open.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string* why);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts pulling from the mixer; set up the mixer's sounds before.
    void Resume();
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy").
    const std::string& driver() const { return driver_; }

  private:
    AudioDevice() = default;
    std::uint32_t id_ = 0;
    std::string driver_;
};

}  // namespace engine
