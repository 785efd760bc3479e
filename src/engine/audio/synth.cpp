/*
 * Renders a recipe into one mono buffer. Synthesize sizes the buffer with RecipeLength, lets
 * AddLayer mix the layers into it in list order, then scales the sum and fades its end. Within a
 * layer each sample goes from pitch glide to oscillator, optional filter and envelope; these
 * helpers move their state on with each call, so an extra call shifts the sound. Noise layers
 * share one generator, so reordering or resizing one changes the noise of those after it.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/internal/audio_random.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kMaxClipSeconds = 10;
constexpr float kEndFadeSeconds = 0.004f;
// ln(1000): the fall reaches -60 dB at the end of the decay.
constexpr double kDecayToSilence = 6.907755278982137;
constexpr int kRetuneEvery = 16;  // samples between two filter tunings while the cutoff glides

// Turns NaN, infinity and negative recipe values into 0, so that the lengths and clamps built on
// them stay finite.
float Positive(float v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

float LayerSeconds(const SoundLayer& l) {
    return Positive(l.attack) + Positive(l.hold) + Positive(l.decay);
}

// Smooths the jump of a saw or square edge over one sample, so high notes do not fold back into
// the audible range as a hiss.
float PolyBlep(float t, float dt) {
    // t is the phase and dt its step per sample. Just after the wrap the result climbs from -1 to
    // 0, just before it from 0 to 1. A saw at phase 0 thus gives 0 - 1 - (-1) = 0, the middle of
    // its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float Oscillator(Wave wave, float phase, float dt, AudioRandom& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1 - 4 * std::abs(phase - 0.5f);
        case Wave::Square: {
            // The square also falls at phase 0.5; shifting by half a cycle moves that edge to the
            // wrap, where PolyBlep acts, and its correction is subtracted because the edge goes
            // down.
            float half = phase + 0.5f;
            if (half >= 1) half -= 1;
            return (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, dt);
        case Wave::Noise:
            return noise.Signed();
    }
    return 0;
}

// A state-variable filter in its trapezoidal form: stable at every cutoff, even while it glides.
class SvFilter {
  public:
    // Changes the coefficients but keeps ic1_ and ic2_, so retuning mid-clip does not restart the
    // filter. The cutoff must stay below half the sample rate, where tan blows up, and q above 0;
    // AddLayer clamps both.
    void Tune(float cutoffHz, float q, float sampleRate) {
        const float g = std::tan(std::numbers::pi_v<float> * cutoffHz / sampleRate);
        k_ = 1 / q;
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float Process(Filter mode, float in) {
        const float v3 = in - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode) {
            case Filter::LowPass:
                return v2;
            case Filter::BandPass:
                return v1;
            case Filter::HighPass:
                return in - k_ * v1 - v2;
            case Filter::None:
                break;
        }
        return in;
    }

  private:
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// An exponential glide from `from` to `to` over `steps` steps, by one factor a step.
class Glide {
  public:
    // `from` must not be 0, as the factor is a ratio. From 100 to 400 over 2 steps the factor is
    // 2, and Next gives 100, 200, 400.
    Glide(float from, float to, double steps)
        : value_(from), factor_(steps > 0 ? std::pow(double(to) / from, 1 / steps) : 1) {}
    float Next() {
        const double v = value_;
        value_ *= factor_;
        return static_cast<float>(v);
    }

  private:
    double value_;
    double factor_;
};

// A linear rise, the hold, then a fall by one factor a sample.
class Envelope {
  public:
    // At 48000 Hz a decay of 0.2 s is 9600 samples, so fall_ is exp(-6.9078 / 9600) and 9600 steps
    // multiply to 0.001. Without a decay fall_ is 0, which avoids dividing by zero.
    Envelope(const SoundLayer& l, float sampleRate)
        : attack_(double(Positive(l.attack)) * sampleRate),
          holdEnd_(double(Positive(l.attack) + Positive(l.hold)) * sampleRate),
          fall_(Positive(l.decay) > 0 ? std::exp(-kDecayToSilence / (double(l.decay) * sampleRate)) : 0) {}
    float Next() {
        const double n = n_++;
        if (n < attack_) return static_cast<float>(n / attack_);
        if (n < holdEnd_) return 1;
        const double v = level_;
        level_ *= fall_;
        return static_cast<float>(v);
    }

  private:
    double attack_, holdEnd_, fall_;
    double n_ = 0, level_ = 1;
};

void AddLayer(const SoundLayer& l, float sampleRate, AudioRandom& noise, std::vector<float>& out) {
    const float seconds = LayerSeconds(l);
    if (seconds <= 0) return;
    const float nyquist = sampleRate * 0.45f;
    const float startHz = std::clamp(Positive(l.startHz), 1.0f, nyquist);
    const float endHz = l.endHz > 0 ? std::clamp(Positive(l.endHz), 1.0f, nyquist) : startHz;
    const float cutoff = std::clamp(Positive(l.cutoffHz), 10.0f, nyquist);
    const float cutoffEnd = l.cutoffEndHz > 0 ? std::clamp(Positive(l.cutoffEndHz), 10.0f, nyquist) : cutoff;
    const float q = std::clamp(Positive(l.resonance), 0.1f, 20.0f);
    const float gain = std::isfinite(l.gain) ? l.gain : 0;
    const bool vibrato =
        Positive(l.vibratoHz) > 0 && std::isfinite(l.vibratoSemitones) && l.vibratoSemitones != 0;
    const auto first = static_cast<std::size_t>(std::lround(Positive(l.delay) * sampleRate));
    // A layer that outruns the buffer is cut at its end, and one that starts beyond it gets a
    // count of 0.
    const std::size_t count = std::min(static_cast<std::size_t>(std::ceil(seconds * sampleRate)),
                                       out.size() > first ? out.size() - first : 0);
    const double steps = double(seconds) * sampleRate;
    Glide pitch(startHz, endHz, steps);
    // Next is called once per kRetuneEvery samples, so the glide gets that many times fewer steps
    // and still arrives at the layer's end.
    Glide cutoffGlide(cutoff, cutoffEnd, steps / kRetuneEvery);
    Envelope envelope(l, sampleRate);
    SvFilter filter;
    filter.Tune(cutoff, q, sampleRate);
    float phase = 0;
    for (std::size_t n = 0; n < count; ++n) {
        float hz = pitch.Next();
        if (vibrato) {
            const float t = static_cast<float>(n) / sampleRate;
            // Semitones divided by 12 are octaves: a vibrato of 12 swings between double and half
            // the pitch.
            hz *= std::exp2(l.vibratoSemitones * std::sin(kTwoPi * l.vibratoHz * t) / 12);
        }
        // Vibrato can lift hz above the clamp on startHz and endHz, so the step is limited again,
        // to half a cycle.
        const float dt = std::min(hz / sampleRate, 0.5f);
        float s = Oscillator(l.wave, phase, dt, noise);
        // Adding up steps, instead of computing the phase from n, lets the pitch change without a
        // jump in the wave.
        phase += dt;
        phase -= std::floor(phase);
        if (l.filter != Filter::None) {
            if (cutoffEnd != cutoff && n % kRetuneEvery == 0) filter.Tune(cutoffGlide.Next(), q, sampleRate);
            s = filter.Process(l.filter, s);
        }
        out[first + n] += gain * envelope.Next() * s;
    }
}

}  // namespace

float RecipeLength(const SoundRecipe& recipe) {
    float length = 0;
    // Layers overlap, so the latest end counts, not the sum of lengths.
    for (const SoundLayer& l : recipe.layers) length = std::max(length, Positive(l.delay) + LayerSeconds(l));
    return std::min(length, kMaxClipSeconds);
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
    const float rate = static_cast<float>(std::max(sampleRate, 1000));
    // A recipe without layers still yields one silent sample, so the clip is never empty.
    std::vector<float> out(
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(RecipeLength(recipe) * rate))));
    AudioRandom noise(recipe.seed);
    for (const SoundLayer& l : recipe.layers) AddLayer(l, rate, noise, out);

    float peak = 0;
    for (float& s : out) {
        // Cleared before the peak is taken, since one infinite sample would scale the rest to
        // nothing.
        if (!std::isfinite(s)) s = 0;
        peak = std::max(peak, std::abs(s));
    }
    const float scale = peak > 0 ? 1 / peak : 0;
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(kEndFadeSeconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t left = out.size() - i;
        // At 48000 Hz the fade covers 192 samples, from 191/192 down to 0 on the last. fade is at
        // least 1 because rate is at least 1000. The peak was measured before this, so a clip that
        // peaks inside the fade ends up below 1.
        const float tail = left <= fade ? static_cast<float>(left - 1) / static_cast<float>(fade) : 1;
        out[i] *= scale * tail;
    }
    return out;
}

}  // namespace engine
