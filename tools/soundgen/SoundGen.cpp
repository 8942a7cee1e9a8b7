// Makes the game's sounds at build time: effects for the game's sound ids, the interface click,
// the coin landing, and two music loops. Usage: soundgen OUTPUT_FOLDER. Deterministic: the same
// source gives the same files.
#include "tools/soundgen/Synth.h"

#include <array>
#include <filesystem>
#include <map>

using namespace synth;

namespace {

// --- effects ------------------------------------------------------------------------------

// Id 0: a punch landing: a short low body thump with a soft click on top.
Buffer punch() {
    Buffer b;
    thump(b, 0, 0.25, 0.9f, {45, 110, 0.03}, {0.002, 0.14});
    noiseBurst(b, 0, 0.08, 0.6f, 11, Biquad(Biquad::Type::LowPass, 1800, 0.8), {0.001, 0.035});
    noiseBurst(b, 0, 0.1, 0.9f, 13, Biquad(Biquad::Type::BandPass, 850, 1.0), {0.001, 0.05}); // the smack
    drive(b, 2.2f);
    finish(b, 0.9f);
    return b;
}

// Id 1: a kick: a sharp slap (band-passed noise) over a heavier body.
Buffer kick() {
    Buffer b;
    noiseBurst(b, 0, 0.12, 1.2f, 23, Biquad(Biquad::Type::BandPass, 2200, 1.1), {0.001, 0.05});
    thump(b, 0.004, 0.3, 0.8f, {60, 160, 0.04}, {0.002, 0.2});
    drive(b, 2.5f);
    finish(b, 0.9f);
    return b;
}

// A strong hit (a kick or a blow to the head): a sharp crack over a deep boom, layered over the
// punch or kick sound by the hit effects.
Buffer heavyHit() {
    Buffer b;
    noiseBurst(b, 0, 0.08, 1.4f, 71, Biquad(Biquad::Type::BandPass, 3800, 0.8), {0.0005, 0.025});
    thump(b, 0.002, 0.45, 1.0f, {45, 220, 0.03}, {0.001, 0.28});
    noiseBurst(b, 0, 0.25, 0.6f, 73, Biquad(Biquad::Type::LowPass, 900, 0.9), {0.002, 0.12});
    drive(b, 3.f);
    finish(b, 0.88f);
    return b;
}

// An enemy knocked off the arena: a falling whistle and two bright coin notes.
Buffer knockOff() {
    Buffer b;
    Osc whistle;
    mix(b, 0, 0.5,
        [&](double t) { return 0.35f * whistle.next(1400 - 1700 * t) * adsr(t, 0.5, 0.02, 0.1, 0.7, 0.2); });
    Osc c1, c2;
    mix(b, 0.32, 0.35, [&](double t) { return 0.4f * c1.next(noteHz(88)) * percussive(t, 0.002, 0.15); });
    mix(b, 0.42, 0.45, [&](double t) { return 0.4f * c2.next(noteHz(95)) * percussive(t, 0.002, 0.25); });
    finish(b, 0.8f);
    return b;
}

// Id 2: a fighter knocked out and hitting the floor: a deep thud, a rumble and a small bounce.
// The game plays it 1.45 to 1.85 times faster, so it is pitched low here.
Buffer knockDown() {
    Buffer b;
    thump(b, 0, 0.5, 1.f, {32, 70, 0.05}, {0.003, 0.32});
    thump(b, 0.2, 0.3, 0.45f, {40, 50, 0.04}, {0.002, 0.18}); // the bounce
    noiseBurst(b, 0, 0.6, 0.7f, 37, Biquad(Biquad::Type::LowPass, 500, 0.7), {0.004, 0.3});
    noiseBurst(b, 0, 0.15, 0.8f, 39, Biquad(Biquad::Type::BandPass, 450, 1.0), {0.001, 0.08}); // the thwack
    drive(b, 1.8f);
    finish(b, 0.9f);
    return b;
}

// Id 3: a swing through the air: noise through a band-pass that sweeps up and back.
Buffer swing() {
    Buffer b;
    Noise n(41);
    Biquad bp(Biquad::Type::BandPass, 500, 2.2);
    Biquad soften(Biquad::Type::LowPass, 4500, 0.7);
    const double length = 0.32;
    mix(b, 0, length, [&](double t) {
        const double x = t / length;
        bp.set(350 + 1700 * std::sin(kPi * std::pow(x, 0.8)), 2.2);
        const float env = static_cast<float>(std::pow(std::sin(kPi * x), 2.0));
        return env * soften.process(bp.process(n.next()));
    });
    finish(b, 0.75f);
    return b;
}

// A bell-like tone: a few inharmonic partials with their own decays.
void bell(Buffer& b, double at, double hz, float gain, double decay) {
    const std::array<double, 4> ratio{1.0, 2.0, 2.76, 5.4};
    const std::array<float, 4> level{1.f, 0.45f, 0.25f, 0.12f};
    for (std::size_t p = 0; p < ratio.size(); ++p) {
        if (hz * ratio[p] > 16000) break; // partials past hearing would only alias
        Osc o;
        const double d = decay / (1 + static_cast<double>(p));
        mix(b, at, decay * 1.2, [&, p, d](double t) {
            return gain * level[p] * o.next(hz * ratio[p]) * percussive(t, 0.002, d);
        });
    }
}

// Id 4: an upgrade bought: a bright rising arpeggio of bells.
Buffer upgradeChime() {
    Buffer b;
    const std::array<int, 4> notes{72, 76, 79, 84}; // C5 E5 G5 C6
    for (std::size_t i = 0; i < notes.size(); ++i)
        bell(b, 0.07 * static_cast<double>(i), noteHz(notes[i]), 0.5f, 0.6);
    reverb(b, 0.25f, 0.8f);
    finish(b, 0.8f);
    return b;
}

// A brass-like note: a saw through a low-pass that opens with the attack, with gentle vibrato.
void brass(Buffer& b, double at, double hz, double length, float gain) {
    Osc saw(Wave::Saw), saw2(Wave::Saw, 0.3), lfo;
    Biquad lp(Biquad::Type::LowPass, 800, 0.9);
    mix(b, at, length, [&, hz, length](double t) {
        const float env = adsr(t, length, 0.03, 0.1, 0.75, 0.12);
        lp.set(600 + 3200 * env, 0.9);
        const double vib = 1 + 0.004 * double(lfo.next(5.5)) * std::min(1.0, t * 3);
        return gain * env * lp.process(0.5f * (saw.next(hz * vib) + saw2.next(hz * vib * 1.004)));
    });
}

// A held triangle bass note shaped by adsr(): attack, decay, sustain level, release.
void bassNote(Buffer& b, double at, int note, double length, float gain, std::array<double, 4> shape) {
    Osc bass(Wave::Triangle);
    const double hz = noteHz(note);
    mix(b, at, length, [&](double t) {
        return gain * bass.next(hz) * adsr(t, length, shape[0], shape[1], shape[2], shape[3]);
    });
}

// Id 5: a new skin unlocked: a short fanfare ending on a held major chord.
Buffer unlockFanfare() {
    Buffer b;
    brass(b, 0.0, noteHz(67), 0.14, 0.5f); // G4
    brass(b, 0.15, noteHz(67), 0.14, 0.5f);
    brass(b, 0.3, noteHz(72), 0.28, 0.55f); // C5
    for (int note : {72, 76, 79, 84})
        brass(b, 0.6, noteHz(note), 0.9, 0.35f);
    bassNote(b, 0.6, 48, 0.9, 0.35f, {0.02, 0.2, 0.6, 0.2});
    reverb(b, 0.3f, 1.2f);
    finish(b, 0.85f);
    return b;
}

// Id 6: a skill unlocked: a shimmering upward sweep that settles on a bright chord, with sparkles.
Buffer skillUnlock() {
    Buffer b;
    Osc sweep, octave, mod;
    mix(b, 0, 0.6, [&](double t) {
        const double hz = 300 * std::pow(5.0, t / 0.6) * (1 + 0.02 * double(mod.next(12)));
        return 0.3f * (sweep.next(hz) + 0.3f * octave.next(2 * hz)) * adsr(t, 0.6, 0.05, 0.2, 0.8, 0.1);
    });
    for (int note : {79, 83, 86, 91}) { // G5 B5 D6 G6
        Osc o;
        const double hz = noteHz(note);
        mix(b, 0.5, 0.9, [&o, hz](double t) { return 0.18f * o.next(hz) * percussive(t, 0.01, 0.8); });
    }
    Noise pick(59);
    for (int i = 0; i < 14; ++i) {
        const double at = 0.1 + 0.075 * i;
        const double hz = 2000 + 2500 * (0.5 + 0.5 * double(pick.next()));
        bell(b, at, hz, 0.12f, 0.25);
    }
    reverb(b, 0.35f, 1.4f);
    finish(b, 0.8f);
    return b;
}

// A square-ish lead note, softened by a low-pass.
void lead(Buffer& b, double at, int note, double length, float gain, Wave wave = Wave::Pulse25) {
    Osc o(wave);
    Biquad lp(Biquad::Type::LowPass, 3000, 0.7);
    const double hz = noteHz(note);
    mix(b, at, length, [&, hz, length](double t) {
        return gain * lp.process(o.next(hz)) * adsr(t, length, 0.005, 0.08, 0.6, 0.05);
    });
}

// Id 7: a level won: a rising triplet run, then a bright held chord over a bass.
Buffer winJingle() {
    Buffer b;
    const std::array<int, 6> run{67, 72, 76, 79, 84, 88}; // G4 C5 E5 G5 C6 E6
    for (std::size_t i = 0; i < run.size(); ++i)
        lead(b, 0.11 * static_cast<double>(i), run[i], 0.14, 0.3f);
    for (int note : {72, 76, 79, 84})
        brass(b, 0.72, noteHz(note), 1.1, 0.28f);
    for (int note : {76, 79, 84})
        bell(b, 0.72, noteHz(note + 12), 0.12f, 1.0);
    bassNote(b, 0.72, 48, 1.1, 0.5f, {0.01, 0.3, 0.6, 0.3});
    reverb(b, 0.3f, 1.3f);
    finish(b, 0.85f);
    return b;
}

// Id 8: a barrel exploding: a low boom under noise whose brightness falls away, with crackles.
Buffer explosion() {
    Buffer b;
    thump(b, 0, 1.6, 1.f, {28, 60, 0.08}, {0.003, 1.2});
    Noise n(71);
    Biquad lp(Biquad::Type::LowPass, 3000, 0.7);
    mix(b, 0, 2.2, [&](double t) {
        lp.set(150 + 3500 * std::exp(-t / 0.18), 0.7);
        return 1.1f * lp.process(n.next()) * percussive(t, 0.004, 1.8);
    });
    Noise crackle(73);
    Biquad hp(Biquad::Type::BandPass, 2500, 0.9);
    mix(b, 0.05, 0.8, [&](double t) {
        const float c = crackle.next();
        const float spike = std::abs(c) > 0.985f ? c * 3 : 0;
        return hp.process(spike) * percussive(t, 0.01, 0.6);
    });
    drive(b, 2.f);
    reverb(b, 0.15f, 1.0f);
    finish(b, 0.88f);
    return b;
}

// S_Click: a short, soft interface tick.
Buffer click() {
    Buffer b;
    Osc o;
    mix(b, 0, 0.05, [&](double t) { return o.next(1800 - 600 * t / 0.05) * percussive(t, 0.0005, 0.018); });
    noiseBurst(b, 0, 0.02, 0.4f, 83, Biquad(Biquad::Type::HighPass, 3000, 0.7), {0.0003, 0.006});
    finish(b, 0.6f);
    return b;
}

// S_CoinLand: a coin icon landing on its counter: the two-note metallic "bling".
Buffer coinLand() {
    Buffer b;
    auto coinTone = [&](double at, int note, double length) {
        Osc a(Wave::Triangle), c;
        Biquad lp(Biquad::Type::LowPass, 6000, 0.7);
        const double hz = noteHz(note);
        mix(b, at, length, [&, hz, length](double t) {
            return (0.25f * lp.process(a.next(hz)) + 0.3f * c.next(hz * 2.01)) *
                   adsr(t, length, 0.002, 0.05, 0.5, length * 0.7);
        });
    };
    coinTone(0, 83, 0.07);   // B5
    coinTone(0.06, 88, 0.2); // E6
    finish(b, 0.6f);
    return b;
}

// arena_ambience: two seconds of soft air and a distant crowd murmur, for the level's repeating
// sound (restarted every 2 s, so it is exactly that long and its ends meet).
Buffer arenaAmbience() {
    const double length = 2.0;
    Buffer b;
    Noise n(91);
    Biquad air(Biquad::Type::LowPass, 700, 0.6);
    Biquad murmur(Biquad::Type::BandPass, 420, 3.0);
    Osc swell;
    mix(b, 0, 0.5 + length + 0.1, [&](double t) {
        const float s = n.next();
        const float wave = 0.75f + 0.25f * swell.next(1.0);
        return wave * (0.5f * air.process(s) + 0.8f * murmur.process(s));
    });
    // The filters settle in the first half second; the loop is cut from after that.
    b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(frames(0.5)));
    // What follows the loop's end fades into its start, so the end runs on into the beginning.
    const std::size_t cross = frames(0.1), loopFrames = frames(length);
    for (std::size_t i = 0; i < cross && loopFrames + i < b.size(); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(cross);
        b[i] = g * b[i] + (1 - g) * b[loopFrames + i];
    }
    b.resize(frames(length));
    finish(b, 0.35f, false);
    return b;
}

// --- music --------------------------------------------------------------------------------

struct Chord {
    int root;                 // MIDI note of the bass root
    std::array<int, 3> tones; // the chord in the middle register
};

void kickDrum(Buffer& b, double at, float gain) {
    thump(b, at, 0.3, gain, {45, 90, 0.025}, {0.001, 0.22});
}

void hat(Buffer& b, double at, float gain, std::uint32_t seed) {
    noiseBurst(b, at, 0.06, gain, seed, Biquad(Biquad::Type::HighPass, 7000, 0.7), {0.0005, 0.035});
}

void snare(Buffer& b, double at, float gain, std::uint32_t seed) {
    Noise n(seed);
    Biquad bp(Biquad::Type::BandPass, 1900, 0.8);
    Osc tone;
    mix(b, at, 0.22, [&](double t) {
        return gain * (bp.process(n.next()) * percussive(t, 0.001, 0.14) +
                       0.4f * tone.next(190) * percussive(t, 0.001, 0.06));
    });
}

void pad(Buffer& b, double at, double length, const std::array<int, 3>& tones, float gain) {
    for (int note : tones) {
        Osc a(Wave::Triangle), c(Wave::Triangle, 0.25);
        Biquad lp(Biquad::Type::LowPass, 1600, 0.7);
        const double hz = noteHz(note);
        mix(b, at, length, [&, hz, length](double t) {
            return gain * lp.process(0.5f * (a.next(hz * 0.997) + c.next(hz * 1.003))) *
                   adsr(t, length, 0.25, 0.3, 0.8, 0.35);
        });
    }
}

// A calm menu loop: 100 bpm, eight bars of C Am F G with a pad, a plucked arpeggio, a soft bass
// and light drums.
Buffer menuMusic() {
    const double beat = 60.0 / 100.0, bar = 4 * beat, loop = 8 * bar;
    const std::array<Chord, 4> chords{
        {{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}};
    const std::array<int, 8> arp{0, 1, 2, 1, 0, 2, 1, 2};
    Buffer b;
    std::uint32_t seed = 100;
    for (int barIndex = 0; barIndex < 8; ++barIndex) {
        const Chord& c = chords[static_cast<std::size_t>(barIndex % 4)];
        const double start = bar * barIndex;
        pad(b, start, bar + 0.3, c.tones, 0.07f);
        for (int step = 0; step < 8; ++step) {
            const int note = c.tones[static_cast<std::size_t>(arp[static_cast<std::size_t>(step)])] + 12 +
                             (barIndex >= 4 && step == 7 ? 12 : 0);
            addAt(b, start + step * beat / 2, pluck(noteHz(note), 0.9, 0.5f, ++seed),
                  step % 2 ? 0.18f : 0.26f);
        }
        for (double at : {0.0, 1.5 * beat, 2.0 * beat})
            bassNote(b, start + at, c.root, beat * 1.2, 0.3f, {0.01, 0.2, 0.6, 0.15});
        kickDrum(b, start, 0.35f);
        kickDrum(b, start + 2 * beat, 0.3f);
        for (int h = 0; h < 8; ++h)
            hat(b, start + h * beat / 2, h % 2 ? 0.05f : 0.08f, ++seed);
    }
    reverb(b, 0.25f, 1.6f);
    wrapLoop(b, loop);
    finish(b, 0.7f, false);
    return b;
}

// A driving fight loop: 128 bpm, eight bars of Am F C G with a pulsing bass, four-on-the-floor
// drums, off-beat stabs, and a lead melody over the second half.
Buffer fightMusic() {
    const double beat = 60.0 / 128.0, bar = 4 * beat, loop = 8 * bar, eighth = beat / 2;
    const std::array<Chord, 4> chords{
        {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}}};
    // Lead melody in eighths, one row per chord; 0 is a rest.
    const std::array<std::array<int, 8>, 4> melody{{{81, 0, 84, 0, 88, 86, 84, 0},
                                                    {81, 0, 84, 0, 89, 88, 84, 0},
                                                    {79, 0, 84, 0, 88, 86, 84, 81},
                                                    {83, 0, 86, 0, 91, 0, 86, 0}}};
    Buffer b;
    std::uint32_t seed = 500;
    for (int barIndex = 0; barIndex < 8; ++barIndex) {
        const Chord& c = chords[static_cast<std::size_t>(barIndex % 4)];
        const double start = bar * barIndex;
        for (int step = 0; step < 8; ++step) {
            Osc saw(Wave::Saw);
            Biquad lp(Biquad::Type::LowPass, 700, 1.2);
            const double hz = noteHz(c.root + (step == 6 ? 12 : 0));
            mix(b, start + step * eighth, eighth, [&saw, &lp, hz, eighth](double t) {
                lp.set(300 + 900 * std::exp(-t / 0.06), 1.2);
                return 0.32f * lp.process(saw.next(hz)) * adsr(t, eighth, 0.004, 0.05, 0.7, 0.03);
            });
        }
        for (int k = 0; k < 4; ++k)
            kickDrum(b, start + k * beat, 0.55f);
        snare(b, start + beat, 0.3f, ++seed);
        snare(b, start + 3 * beat, 0.3f, ++seed);
        for (int h = 0; h < 16; ++h)
            hat(b, start + h * beat / 4, h % 2 ? 0.04f : 0.07f, ++seed);
        for (int s = 0; s < 4; ++s)
            for (int note : c.tones)
                addAt(b, start + s * beat + eighth, pluck(noteHz(note + 12), 0.3, 0.7f, ++seed), 0.09f);
        if (barIndex >= 4) {
            const auto& row = melody[static_cast<std::size_t>(barIndex % 4)];
            for (int step = 0; step < 8; ++step)
                if (row[static_cast<std::size_t>(step)])
                    lead(b, start + step * eighth, row[static_cast<std::size_t>(step)] - 12, eighth * 0.95,
                         0.14f);
        } else {
            pad(b, start, bar, c.tones, 0.045f);
        }
    }
    reverb(b, 0.18f, 1.2f);
    wrapLoop(b, loop);
    finish(b, 0.75f, false);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::map<std::string, Buffer (*)()> sounds{
        {"sfx_punch", punch},
        {"sfx_kick", kick},
        {"sfx_hit_heavy", heavyHit},
        {"sfx_knock_off", knockOff},
        {"sfx_knockdown", knockDown},
        {"sfx_swing", swing},
        {"sfx_upgrade", upgradeChime},
        {"sfx_unlock", unlockFanfare},
        {"sfx_skill_unlock", skillUnlock},
        {"sfx_win", winJingle},
        {"sfx_explosion", explosion},
        {"S_Click", click},
        {"S_CoinLand", coinLand},
        {"music_menu", menuMusic},
        {"music_fight", fightMusic},
        {"arena_ambience", arenaAmbience},
    };
    // The folder is packed whole into the browser build: files of earlier builds (the WAVs sounds
    // were once stored as) go.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() != ".ogg" || !sounds.count(entry.path().stem().string()))
            std::filesystem::remove(entry.path(), ec);
    for (const auto& [name, make] : sounds) {
        const auto path = (folder / (name + ".ogg")).string();
        if (!writeOgg(path, make())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
