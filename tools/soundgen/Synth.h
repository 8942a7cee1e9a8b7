#pragma once
// Small synthesis kit for the build-time sound generator: a mono buffer at 44.1 kHz, oscillators
// with phase accumulation (so pitch sweeps stay smooth), seeded noise, envelopes, RBJ biquad
// filters, a plucked string, a small reverb, and the Ogg Vorbis writer the game's sounds are stored with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/OggVorbisWriter.h"

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline std::size_t frames(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}
inline double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Deterministic white noise in -1..1, so every build makes the same files.
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }

  private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// An oscillator whose frequency may change every sample.
class Osc {
  public:
    explicit Osc(Wave wave = Wave::Sine, double phase = 0) : wave_(wave), phase_(phase) {}
    float next(double hz) {
        const double p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        switch (wave_) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * kPi * p));
        case Wave::Triangle:
            return static_cast<float>(4 * std::abs(p - 0.5) - 1);
        case Wave::Saw:
            return static_cast<float>(2 * p - 1);
        case Wave::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Wave::Pulse25:
            return p < 0.25 ? 1.f : -1.f;
        }
        return 0;
    }

  private:
    Wave wave_;
    double phase_;
};

// Attack then exponential decay to about -60 dB over `decay` seconds.
inline float percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-6.9 * (t - attack) / decay));
}

// Linear attack, hold at `sustain`, linear release ending at `length`.
inline float adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0 || t >= length) return 0;
    double v;
    if (t < attack)
        v = t / attack;
    else if (t < attack + decay)
        v = 1 - (1 - sustain) * (t - attack) / decay;
    else
        v = sustain;
    const double untilEnd = length - t;
    if (untilEnd < release) v *= untilEnd / release;
    return static_cast<float>(v);
}

// RBJ cookbook biquad; the coefficients may be recomputed every sample for sweeps.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, double hz, double q) : type_(type) { set(hz, q); }
    void set(double hz, double q) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        const double w = 2 * kPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0, b1, b2;
        switch (type_) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        default:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    float process(float x) {
        const double y = b0_ * double(x) + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return static_cast<float>(y);
    }

  private:
    Type type_;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds fn(t) for `seconds` into `out` starting at `at` seconds (the buffer grows as needed).
inline void mix(Buffer& out, double at, double seconds, const std::function<float(double)>& fn) {
    const std::size_t start = frames(at), n = frames(seconds);
    if (out.size() < start + n) out.resize(start + n, 0.f);
    for (std::size_t i = 0; i < n; ++i)
        out[start + i] += fn(static_cast<double>(i) / kRate);
}

// A struck envelope for percussive(): `attack` seconds up, then about `decay` seconds down.
struct Strike {
    double attack, decay;
};

// A sine whose pitch falls from base + drop Hz towards base Hz (time constant `fall` seconds).
struct PitchDrop {
    double base, drop, fall;
};

// The body of a hit or a drum: a struck sine falling in pitch, added for `seconds` from `at`.
inline void thump(Buffer& out, double at, double seconds, float gain, PitchDrop pitch, Strike env) {
    Osc o;
    mix(out, at, seconds, [&](double t) {
        return gain * o.next(pitch.base + pitch.drop * std::exp(-t / pitch.fall)) *
               percussive(t, env.attack, env.decay);
    });
}

// A struck burst of seeded noise through `filter`, added for `seconds` from `at`.
inline void noiseBurst(Buffer& out, double at, double seconds, float gain, std::uint32_t seed, Biquad filter,
                       Strike env) {
    Noise n(seed);
    mix(out, at, seconds,
        [&](double t) { return gain * filter.process(n.next()) * percussive(t, env.attack, env.decay); });
}

// A plucked string (Karplus-Strong): warm, decaying, cheap.
inline Buffer pluck(double hz, double seconds, float brightness, std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz));
    std::vector<float> line(period);
    Biquad soften(Biquad::Type::LowPass, 1500 + 6000 * brightness, 0.7);
    for (auto& s : line)
        s = soften.process(noise.next());
    Buffer out(frames(seconds));
    std::size_t at = 0;
    float previous = 0;
    for (auto& s : out) {
        const float current = line[at];
        s = current;
        line[at] = 0.996f * 0.5f * (current + previous);
        previous = current;
        at = (at + 1) % period;
    }
    return out;
}

inline void addAt(Buffer& out, double at, const Buffer& in, float gain) {
    const std::size_t start = frames(at);
    if (out.size() < start + in.size()) out.resize(start + in.size(), 0.f);
    for (std::size_t i = 0; i < in.size(); ++i)
        out[start + i] += gain * in[i];
}

// A small room: four damped combs and two all-passes (Schroeder), mixed under the dry signal.
inline void reverb(Buffer& b, float wet, float roomSeconds = 1.2f) {
    const int combDelay[4] = {1557, 1617, 1491, 1422};
    const int allDelay[2] = {225, 556};
    const float feedback = static_cast<float>(std::pow(0.001, 0.035 / double(roomSeconds)));
    b.resize(b.size() + frames(roomSeconds), 0.f);
    Buffer wetOut(b.size(), 0.f);
    for (int c = 0; c < 4; ++c) {
        std::vector<float> line(static_cast<std::size_t>(combDelay[c]), 0.f);
        std::size_t at = 0;
        float damp = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float y = line[at];
            damp = 0.7f * y + 0.3f * damp;
            line[at] = b[i] + feedback * damp;
            at = (at + 1) % line.size();
            wetOut[i] += 0.25f * y;
        }
    }
    for (int a = 0; a < 2; ++a) {
        std::vector<float> line(static_cast<std::size_t>(allDelay[a]), 0.f);
        std::size_t at = 0;
        for (auto& s : wetOut) {
            const float delayed = line[at];
            const float in = s;
            line[at] = in + 0.5f * delayed;
            s = delayed - 0.5f * in;
            at = (at + 1) % line.size();
        }
    }
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] += wet * wetOut[i];
}

// Folds everything past `loopSeconds` back onto the start, so a loop's tails ring into its
// beginning and the loop repeats without a seam.
inline void wrapLoop(Buffer& b, double loopSeconds) {
    const std::size_t n = frames(loopSeconds);
    for (std::size_t i = n; i < b.size(); ++i)
        b[i % n] += b[i];
    b.resize(n);
}

// Scales to the given peak and fades the very ends to avoid clicks. Keep peaks at 0.9 or below:
// Vorbis coding overshoots a sharp peak by a few percent, and a peak at 0.95 clipped.
inline void finish(Buffer& b, float peak, bool fadeEdges = true) {
    float most = 0;
    for (float s : b)
        most = std::max(most, std::abs(s));
    if (most > 0)
        for (auto& s : b)
            s *= peak / most;
    if (!fadeEdges) return;
    // Reverb tails end at about -70 dB, where nobody hears them.
    while (b.size() > 1024 && std::abs(b.back()) < 3e-4f)
        b.pop_back();
    const std::size_t fadeIn = std::min<std::size_t>(b.size() / 2, 16),
                      fadeOut = std::min<std::size_t>(b.size() / 2, 256);
    for (std::size_t i = 0; i < fadeIn; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

// Soft saturation for weight.
inline float drive(float x, float amount) {
    return static_cast<float>(std::tanh(x * amount) / std::tanh(amount));
}

// Saturates every sample (see drive above).
inline void drive(Buffer& b, float amount) {
    for (auto& s : b)
        s = drive(s, amount);
}

// The game's sounds are mono Ogg Vorbis at this quality (about 48 kbit/s): a sixth of the size of
// 16-bit samples once gzip'd, and no audible loss in these synthesised sounds.
constexpr float kOggQuality = 0.1f;

inline bool writeOgg(const std::string& path, const Buffer& b) {
    return writeOggVorbis(path, b.data(), b.size(), 1, kRate, kOggQuality);
}

} // namespace synth
