/*
 * Turns queued play requests into one mono stream. Play clamps a request's volume and pushes it on
 * a ring; Mix drains the ring through Start, which applies the sound's gap and picks a voice, then
 * sums voices and music, scales by the master volume and bends the peaks. The mixing side reads
 * clips and moves voices without a lock, so Add and SetMusic must be over before Mix first runs.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

float SoftClip(float x) {
    const float a = std::abs(x);
    if (a <= Mixer::kClipKnee) return x;
    constexpr float room = 1 - Mixer::kClipKnee;
    // tanh has slope 1 at 0, so the curve joins the straight part without a corner. With the knee
    // at 0.7, an input of 1.0 gives 0.7 + 0.3 * tanh(1), about 0.93.
    const float bent = Mixer::kClipKnee + room * std::tanh((a - Mixer::kClipKnee) / room);
    return std::copysign(bent, x);
}

Mixer::Mixer(int voiceCount, int sampleRate)
    : sampleRate_(std::max(sampleRate, 1)), voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {}

SoundId Mixer::Add(std::vector<float> clip, const SoundPlayback& playback) {
    Sound s;
    s.samples = std::move(clip);
    // The extra zero gives interpolation a right-hand neighbour for the last real sample, and even
    // an empty clip then has one sample, so size() - 1 never wraps.
    s.samples.push_back(0);
    s.playback = playback;
    s.gapFrames = static_cast<std::int64_t>(std::max(0.0f, Finite(playback.minGapSeconds, 0)) *
                                            static_cast<float>(sampleRate_));
    // Half the minimum keeps clock_ - lastStart from overflowing while letting the first play past
    // the gap test.
    s.lastStart = std::numeric_limits<std::int64_t>::min() / 2;
    sounds_.push_back(std::move(s));
    return static_cast<SoundId>(sounds_.size() - 1);
}

bool Mixer::Play(SoundId id, float volume) {
    if (id >= sounds_.size()) return false;
    const std::uint32_t head = head_.load(std::memory_order_relaxed);
    // Both counters run freely and wrap; their unsigned difference is the number waiting, so head
    // 2 with tail 4294967295 means 3. Play belongs to one thread, since head_ is read and stored
    // back in separate steps.
    if (head - tail_.load(std::memory_order_acquire) >= kQueueSize) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    ring_[head % kQueueSize] = {id, std::clamp(Finite(volume, 0), 0.0f, 4.0f)};
    head_.store(head + 1, std::memory_order_release);
    return true;
}

void Mixer::SetMasterVolume(float volume) {
    master_.store(std::clamp(Finite(volume, 0), 0.0f, 4.0f), std::memory_order_relaxed);
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.now.sound >= 0; }));
}

int Mixer::voiceSound(int voice) const {
    if (voice < 0 || voice >= voiceCount()) return -1;
    return voices_[static_cast<std::size_t>(voice)].owner().sound;
}

// With the sound at its copy limit, its oldest copy; else a free voice; else the oldest voice of
// the lowest priority not above the sound's. -1 when every voice is more important.
int Mixer::PickVoice(int sound) const {
    const SoundPlayback& rules = sounds_[static_cast<std::size_t>(sound)].playback;
    int copies = 0, oldestCopy = -1, free = -1, best = -1;
    for (int i = 0; i < voiceCount(); ++i) {
        // For a fading voice this is the take waiting behind it, so copies and priorities are
        // judged by what comes next, not by the tail still heard.
        const Take& owner = voices_[static_cast<std::size_t>(i)].owner();
        if (owner.sound < 0) {
            if (free < 0) free = i;
        } else if (owner.sound == sound) {
            ++copies;
            if (oldestCopy < 0 || owner.serial < voices_[static_cast<std::size_t>(oldestCopy)].owner().serial)
                oldestCopy = i;
        }
    }
    if (rules.maxInstances > 0 && copies >= rules.maxInstances) return oldestCopy;
    if (free >= 0) return free;
    for (int i = 0; i < voiceCount(); ++i) {
        const Take& owner = voices_[static_cast<std::size_t>(i)].owner();
        const int priority = sounds_[static_cast<std::size_t>(owner.sound)].playback.priority;
        if (priority > rules.priority) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const Take& held = voices_[static_cast<std::size_t>(best)].owner();
        const int heldPriority = sounds_[static_cast<std::size_t>(held.sound)].playback.priority;
        // For a sound of priority 1 against voices (priority 1, serial 9), (1, 4) and (2, 1), the
        // last is skipped and serial 4 gives way.
        if (priority < heldPriority || (priority == heldPriority && owner.serial < held.serial)) best = i;
    }
    return best;
}

void Mixer::Start(const Request& request) {
    Sound& sound = sounds_[request.sound];
    // clock_ stands still while Mix drains the ring, so of several requests for one sound in the
    // same drain only the first can start if the gap is at least one frame.
    if (clock_ - sound.lastStart < sound.gapFrames) return;
    const int picked = PickVoice(request.sound);
    if (picked < 0) return;
    sound.lastStart = clock_;
    const float jitter = std::clamp(Finite(sound.playback.pitchJitter, 0), 0.0f, 0.5f);
    Take take;
    take.sound = request.sound;
    take.step = 1 + jitter * jitter_.Signed();
    take.gain = std::clamp(Finite(sound.playback.volume, 0), 0.0f, 1.0f) * request.volume;
    take.serial = ++serial_;
    Voice& v = voices_[static_cast<std::size_t>(picked)];
    if (v.now.sound < 0) {
        v.now = take;
        v.pos = 0;
    } else {
        // A voice already fading keeps its fade and only changes what comes after it.
        if (v.fadeLeft == 0) v.fadeLeft = kFadeFrames;
        v.next = take;
    }
}

float Mixer::SampleAt(const Voice& v) const {
    const std::vector<float>& s = sounds_[static_cast<std::size_t>(v.now.sound)].samples;
    const auto i = static_cast<std::size_t>(v.pos);
    // A clip that ends during its fade yields silence here while the fade counts on, so the
    // waiting take still gets its turn.
    if (i + 1 >= s.size()) return 0;
    const float frac = v.pos - static_cast<float>(i);
    return s[i] + (s[i + 1] - s[i]) * frac;
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    int i = 0;
    // One call may cross from a fade to its successor: with 96 fade frames left in a block of 512,
    // the next clip fills the other 416 from its start.
    while (i < frames && v.now.sound >= 0) {
        if (v.fadeLeft > 0) {
            for (; i < frames && v.fadeLeft > 0; ++i, --v.fadeLeft) {
                const float g = v.now.gain * static_cast<float>(v.fadeLeft) / kFadeFrames;
                out[i] += g * SampleAt(v);
                v.pos += v.now.step;
            }
            if (v.fadeLeft == 0) {
                v.now = v.next;
                v.next = {};
                v.pos = 0;
            }
            continue;
        }
        const std::vector<float>& clip = sounds_[static_cast<std::size_t>(v.now.sound)].samples;
        const float* s = clip.data();
        const float end = static_cast<float>(clip.size() - 1);
        const float gain = v.now.gain, step = v.now.step;
        float pos = v.pos;
        for (; i < frames; ++i) {
            if (pos >= end) {
                v.now = {};
                break;
            }
            const auto k = static_cast<std::size_t>(pos);
            out[i] += gain * (s[k] + (s[k + 1] - s[k]) * (pos - static_cast<float>(k)));
            pos += step;
        }
        v.pos = pos;
    }
}

void Mixer::SetMusic(std::vector<float> loop, const Music* settings) {
    music_ = std::move(loop);
    musicSettings_ = settings ? settings : &Music::Global();
    musicPos_ = 0;
}

void Mixer::MixMusic(float* out, int frames) {
    if (music_.empty() || !musicSettings_) return;
    const Music& m = *musicSettings_;
    if (const std::uint32_t ducks = m.ducks(); ducks != ducksSeen_) {
        ducksSeen_ = ducks;
        duckLeft_ = static_cast<std::int64_t>(m.duckSeconds * static_cast<float>(sampleRate_));
    }
    float target = m.enabled.load(std::memory_order_relaxed) ? m.volume.load(std::memory_order_relaxed) : 0.0f;
    if (duckLeft_ > 0) target *= m.duckLevel.load(std::memory_order_relaxed);
    duckLeft_ = std::max<std::int64_t>(duckLeft_ - frames, 0);
    // A quarter of a second to settle: switching or ducking never clicks.
    const float glide = 1.0f / (0.25f * static_cast<float>(sampleRate_));
    // While silent the loop position stays put, so the music comes back where it stopped.
    if (musicGain_ == 0 && target == 0) return;
    for (int i = 0; i < frames; ++i) {
        musicGain_ += (target - musicGain_) * glide;
        // The snap brings a fade-out to exactly 0, which the early return above tests for.
        if (std::abs(musicGain_ - target) < 1e-5f) musicGain_ = target;
        out[i] += musicGain_ * music_[musicPos_];
        if (++musicPos_ == music_.size()) musicPos_ = 0;
    }
}

void Mixer::Mix(std::span<float> out) {
    std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint32_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) Start(ring_[tail % kQueueSize]);
    // Published after the drain, so Play cannot reuse a slot that Start is still reading.
    tail_.store(tail, std::memory_order_release);

    std::fill(out.begin(), out.end(), 0.0f);
    const int frames = static_cast<int>(out.size());
    for (Voice& v : voices_) MixVoice(v, out.data(), frames);
    MixMusic(out.data(), frames);
    const float master = master_.load(std::memory_order_relaxed);
    for (float& s : out) s = SoftClip(s * master);
    // Starts are stamped with their block's first frame: with blocks of 512 and a gap of 600, a
    // sound started at 0 is refused at 512 and allowed at 1024.
    clock_ += frames;
}

}  // namespace engine
