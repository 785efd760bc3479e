#include "engine/audio/internal/audio_device.h"

#include <SDL.h>

#include <span>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/mixer.h"

namespace engine {
namespace {

constexpr int kBlockFrames = 512;  // 12 ms at 44.1 kHz: short enough for a hit to land on its frame

void Pull(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->Mix(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

#if defined(__linux__)
// ALSA's library prints its own lines to stderr when it finds no card. Opening a device says what
// went wrong in SDL's error, in one line of ours, so ALSA is quiet while SDL looks for an output.
// SDL loads the same library, so the quiet handler set here is the one it uses.
class QuietAlsa {
  public:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    QuietAlsa() {
        lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (lib_) set_ = reinterpret_cast<int (*)(Handler)>(dlsym(lib_, "snd_lib_error_set_handler"));
        if (set_) set_(&Silent);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);
        if (lib_) dlclose(lib_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    static void Silent(const char*, int, const char*, int, const char*, ...) {}
    void* lib_ = nullptr;
    int (*set_)(Handler) = nullptr;
};
#else
struct QuietAlsa {};
#endif

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string* why) {
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBlockFrames;
    want.callback = &Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (why) *why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->id_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Resume() {
    SDL_PauseAudioDevice(id_, 0);
}

}  // namespace engine
