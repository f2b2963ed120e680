/*
 * Synthesizes the game's sound clips from code as 16-bit mono samples. SynthesizeClip looks a name
 * up in the recipe table, lets the recipe add tones, hisses and pings into a float Track, and has
 * Finish scale and convert the sum. Sounds overlap by plain addition, so a recipe may add them in
 * any order. Rain is made apart, and an unknown name still gets a voice-like tone. Noise seeds are
 * fixed, so the same name and rate give the same samples.
 */
#include "app/logic/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace vk {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Deterministic noise, so every run sounds the same.
class Noise {
  public:
    // The xorshift below would stay at zero forever from a zero state, so seed 0 becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the low 24 bits to about -1..1.
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// A buffer of float samples that recipes add sounds into.
class Track {
  public:
    Track(int rate, float seconds)
        : rate_(rate),
          data_(static_cast<std::size_t>(std::max(seconds, 0.01f) * static_cast<float>(rate))) {}

    int rate() const { return rate_; }
    float seconds() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }

    // A tone from `start` for `length` s: frequency glides f0 -> f1, attack/decay envelope.
    void Tone(float start, float length, float f0, float f1, float gain, float attack = 0.005f,
              float harmonics = 0.0f, float vibrato = 0.0f) {
        // The phase is summed sample by sample rather than computed as frequency times t, so the
        // wave stays continuous while the frequency glides or wobbles.
        float phase = 0.0f;
        ForRange(start, length, [&](std::size_t i, float t) {
            const float u = t / length;
            // Vibrato is a share of f0, swinging 5.5 times a second: 0.02 on 210 Hz is 4.2 Hz
            // either way.
            const float f = f0 + (f1 - f0) * u + vibrato * std::sin(kTau * 5.5f * t) * f0;
            phase += kTau * f / static_cast<float>(rate_);
            float s = std::sin(phase);
            if (harmonics > 0.0f) {
                s += harmonics * 0.5f * std::sin(2.0f * phase) +
                     harmonics * 0.25f * std::sin(3.0f * phase);
            }
            data_[i] += s * gain * Envelope(t, length, attack);
        });
    }

    // Noise through a one-pole low-pass (`tone` 0..1: dark to bright), with an envelope.
    void Hiss(float start, float length, float gain, float tone, std::uint32_t seed,
              float attack = 0.003f) {
        Noise noise(seed);
        float low = 0.0f;
        ForRange(start, length, [&](std::size_t i, float t) {
            // Moves a fraction of the way to each new noise value: a tone of 1 passes the noise
            // unchanged, a small one smooths it and also makes it quieter.
            low += tone * (noise.Next() - low);
            data_[i] += low * gain * Envelope(t, length, attack);
        });
    }

    // A metallic ping: a few inharmonic partials ringing down.
    void Ping(float start, float freq, float gain, float ring = 0.25f) {
        static constexpr std::array<float, 3> kPartials{1.0f, 2.76f, 5.4f};
        for (std::size_t k = 0; k < kPartials.size(); ++k) {
            const float f = freq * kPartials[k];
            // Higher partials start weaker and, through the factor 1 + k below, die away faster,
            // so the ping begins bright and ends on its base note. The range of three ring times
            // lets the base partial fall to about 5 percent before it is cut.
            const float g = gain / static_cast<float>(k + 1);
            ForRange(start, ring * 3.0f, [&](std::size_t i, float t) {
                data_[i] += std::sin(kTau * f * t) * g *
                            std::exp(-t / ring * (1.0f + static_cast<float>(k)));
            });
        }
    }

    SynthClip Finish(std::string_view name, bool loops) const {
        SynthClip clip;
        clip.name = std::string(name);
        clip.sampleRate = rate_;
        clip.loops = loops;
        float peak = 0.0f;
        for (float s : data_) peak = std::max(peak, std::abs(s));
        // Only ever turns the sum down: a peak of 1.8 is halved to 0.9, while a quieter clip keeps
        // the level its recipe gave it.
        const float scale = peak > 0.9f ? 0.9f / peak : 1.0f;
        clip.samples.reserve(data_.size());
        // Fades the last 64 samples, or a quarter of a very short clip. Loops are left alone,
        // since a fade would be heard as a dip at every repeat.
        const std::size_t fade = loops ? 0 : std::min<std::size_t>(data_.size() / 4, 64);
        for (std::size_t i = 0; i < data_.size(); ++i) {
            float s = data_[i] * scale;
            // One-shots end on silence, so stopping never clicks.
            if (fade && i + fade >= data_.size())
                s *= static_cast<float>(data_.size() - i) / static_cast<float>(fade);
            clip.samples.push_back(
                static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
        }
        return clip;
    }

  private:
    // Rises in a straight line over the attack, then falls along a squared curve to 0 at length.
    // With length 0.4 and attack 0.1 it gives 0.5 at t 0.05, 1 at 0.1 and 0.25 at 0.25.
    static float Envelope(float t, float length, float attack) {
        const float a = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
        // The floor avoids dividing by zero when the attack takes up the whole length.
        const float rest = std::max(length - attack, 1e-4f);
        const float d = t < attack ? 1.0f : std::max(0.0f, 1.0f - (t - attack) / rest);
        return a * d * d;
    }

    // Calls fn with the buffer index and the time since the sound's own start. What runs past the
    // end of the track is cut off, so a recipe's seconds must cover its last sound. A negative
    // start is moved to 0, but length must not be negative.
    template <class F>
    void ForRange(float start, float length, F&& fn) {
        const auto first =
            static_cast<std::size_t>(std::max(start, 0.0f) * static_cast<float>(rate_));
        const auto count = static_cast<std::size_t>(length * static_cast<float>(rate_));
        for (std::size_t k = 0; k < count && first + k < data_.size(); ++k) {
            fn(first + k, static_cast<float>(k) / static_cast<float>(rate_));
        }
    }

    int rate_;
    std::vector<float> data_;
};

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Two steps 0.25 s apart in a clip of 0.5 s, so the beat stays even across the loop. The seeds
// differ so that the two steps do not sound identical.
void Footsteps(Track& t) {
    for (float at : {0.0f, 0.25f}) {
        t.Hiss(at, 0.09f, 0.5f, 0.25f, at > 0.0f ? 7u : 3u);
        t.Tone(at, 0.07f, 95.0f, 60.0f, 0.45f);
    }
}

// A slow four-chord loop: pad, bass and a soft arpeggio.
void Music(Track& t) {
    static constexpr std::array<std::array<int, 3>, 4> kChords{{
        {-9, -5, -2},   // C
        {-4, 0, 3},     // F
        {-2, 2, 5},     // G
        {-12, -9, -5},  // A minor
    }};
    // The bar follows from the track's length: 12 s over four chords is 3 s each, so changing the
    // recipe's seconds changes the tempo.
    const float bar = t.seconds() / static_cast<float>(kChords.size());
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const float start = static_cast<float>(c) * bar;
        for (int n : kChords[c]) t.Tone(start, bar, Note(n), Note(n), 0.07f, 0.4f, 0.3f);
        t.Tone(start, bar * 0.5f, Note(kChords[c][0] - 12), Note(kChords[c][0] - 12), 0.16f, 0.01f,
               0.5f);
        t.Tone(start + bar * 0.5f, bar * 0.5f, Note(kChords[c][0] - 12), Note(kChords[c][0] - 12),
               0.14f, 0.01f, 0.5f);
        for (int step = 0; step < 8; ++step) {
            // Cycles through the three chord notes an octave up: 0, 1, 2, 0, 1, 2, 0, 1.
            const int n = kChords[c][static_cast<std::size_t>(step % 3)] + 12;
            t.Tone(start + static_cast<float>(step) * bar / 8.0f, bar / 8.0f, Note(n), Note(n),
                   0.05f, 0.005f);
        }
    }
}

// The menu's calmer loop: slow pads over a walking bass, one chord every two seconds.
void MenuMusic(Track& t) {
    static constexpr std::array<std::array<int, 3>, 4> kChords{{
        {-12, -9, -5},  // A minor
        {-7, -4, 0},    // D minor
        {-5, -1, 2},    // E minor
        {-9, -5, -2},   // C
    }};
    const float bar = t.seconds() / static_cast<float>(kChords.size());
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const float start = static_cast<float>(c) * bar;
        for (int n : kChords[c]) t.Tone(start, bar, Note(n), Note(n), 0.06f, 0.6f, 0.6f);
        for (int step = 0; step < 4; ++step) {
            // The bass plays the chord's notes an octave down, first, second, third and first
            // again, half a second each in an 8 s track.
            const int n = kChords[c][static_cast<std::size_t>(step % 3)] - 12;
            t.Tone(start + static_cast<float>(step) * bar / 4.0f, bar / 4.0f, Note(n), Note(n),
                   0.12f, 0.01f, 0.4f);
        }
    }
}

// The pitch drops to 82 percent over the length, so 210 Hz ends near 172 Hz, and the higher
// partial falls along with it.
void Voice(Track& t, float pitch, float length, float start = 0.0f) {
    // Two formant-ish partials over a gliding voiced tone.
    t.Tone(start, length, pitch, pitch * 0.82f, 0.35f, 0.02f, 0.8f, 0.02f);
    t.Tone(start, length, pitch * 3.1f, pitch * 2.6f, 0.08f, 0.02f);
}

// A plain function pointer is enough for make because the recipe lambdas capture nothing; all they
// work on is the Track passed in.
struct Recipe {
    const char* name;
    float seconds;
    bool loops;
    void (*make)(Track&);
};

// The array size must match the number of entries. A larger one would compile but leave recipes
// with a null name, which the lookups below read as text.
const std::array<Recipe, 22> kRecipes{{
    {"click", 0.06f, false,
     [](Track& t) {
         t.Hiss(0.0f, 0.02f, 0.6f, 0.9f, 11u, 0.0005f);
         t.Tone(0.0f, 0.04f, 2200.0f, 1800.0f, 0.35f, 0.001f);
     }},
    {"pick_cash", 0.22f, false,
     [](Track& t) {
         t.Hiss(0.0f, 0.09f, 0.5f, 0.6f, 21u);
         t.Hiss(0.08f, 0.12f, 0.4f, 0.45f, 22u);
     }},
    {"pick_splash", 0.45f, false,
     [](Track& t) {
         t.Hiss(0.0f, 0.25f, 0.45f, 0.55f, 31u);
         t.Ping(0.05f, 1568.0f, 0.25f, 0.12f);
     }},
    {"coins", 0.6f, false,
     [](Track& t) {
         t.Ping(0.0f, 2093.0f, 0.4f, 0.1f);
         t.Ping(0.07f, 2637.0f, 0.35f, 0.1f);
         t.Ping(0.15f, 3136.0f, 0.3f, 0.12f);
     }},
    {"level_up", 0.75f, false,
     [](Track& t) {
         // The notes start 0.11 s apart but last 0.14 s, so each overlaps the next. The last is
         // held for 0.4 s and ends at 0.73 s, just inside the clip.
         const std::array<int, 4> notes{3, 7, 10, 15};
         for (std::size_t i = 0; i < notes.size(); ++i) {
             t.Tone(static_cast<float>(i) * 0.11f, i + 1 == notes.size() ? 0.4f : 0.14f,
                    Note(notes[i]), Note(notes[i]), 0.35f, 0.005f, 0.6f);
         }
     }},
    {"thank_you", 0.6f, false,
     [](Track& t) {
         Voice(t, 210.0f, 0.22f);
         Voice(t, 180.0f, 0.3f, 0.26f);
     }},
    {"door", 0.7f, false,
     [](Track& t) {
         // A wavering, falling tone lasts half a second, then a low thud and a dull hiss start
         // together at 0.5 s.
         t.Tone(0.0f, 0.5f, 320.0f, 180.0f, 0.18f, 0.05f, 0.9f, 0.03f);
         t.Tone(0.5f, 0.18f, 90.0f, 55.0f, 0.6f, 0.002f);
         t.Hiss(0.5f, 0.12f, 0.3f, 0.2f, 41u);
     }},
    {"scanning", 0.55f, false,
     [](Track& t) {
         t.Tone(0.0f, 0.45f, 800.0f, 1600.0f, 0.3f, 0.02f);
         t.Tone(0.45f, 0.1f, 1900.0f, 1900.0f, 0.25f, 0.002f);
     }},
    {"drop_nozzle", 0.25f, false,
     [](Track& t) {
         t.Tone(0.0f, 0.2f, 140.0f, 70.0f, 0.6f, 0.002f);
         t.Hiss(0.0f, 0.08f, 0.3f, 0.3f, 51u);
     }},
    {"pick_trash", 0.3f, false,
     [](Track& t) {
         for (int i = 0; i < 4; ++i)
             t.Hiss(static_cast<float>(i) * 0.06f, 0.05f, 0.45f, 0.8f,
                    61u + static_cast<std::uint32_t>(i));
     }},
    {"drop_trash", 0.35f, false,
     [](Track& t) {
         t.Hiss(0.0f, 0.15f, 0.4f, 0.7f, 71u);
         t.Tone(0.12f, 0.18f, 120.0f, 80.0f, 0.45f, 0.002f);
     }},
    {"atm_full", 0.5f, false,
     [](Track& t) {
         // Two notes going up; cash_full below goes down instead, which lets the ear tell the two
         // apart.
         t.Tone(0.0f, 0.2f, Note(7), Note(7), 0.3f, 0.005f, 0.4f);
         t.Tone(0.22f, 0.26f, Note(14), Note(14), 0.3f, 0.005f, 0.4f);
     }},
    {"cash_full", 0.5f, false,
     [](Track& t) {
         t.Tone(0.0f, 0.2f, Note(12), Note(12), 0.3f, 0.005f, 0.4f);
         t.Tone(0.22f, 0.26f, Note(7), Note(7), 0.3f, 0.005f, 0.4f);
     }},
    {"no_cash", 0.55f, false,
     [](Track& t) {
         t.Tone(0.0f, 0.22f, Note(-2), Note(-2), 0.35f, 0.005f, 0.7f);
         t.Tone(0.25f, 0.28f, Note(-7), Note(-7), 0.35f, 0.005f, 0.7f);
     }},
    {"footsteps", 0.5f, true, Footsteps},
    {"bank_music", 12.0f, true, Music},
    {"menu_music", 8.0f, true, MenuMusic},
    {"alarm", 1.2f, true,
     [](Track& t) {
         // The second glide ends at the 700 Hz where the first begins, and the envelope is near
         // zero at both ends, so the loop joins smoothly.
         t.Tone(0.0f, 0.6f, 700.0f, 1100.0f, 0.3f, 0.01f, 0.5f);
         t.Tone(0.6f, 0.6f, 1100.0f, 700.0f, 0.3f, 0.01f, 0.5f);
     }},
    // The thieves' siren: two-tone blasts over a low rumble of running feet.
    {"thief_alert", 1.4f, false,
     [](Track& t) {
         for (int i = 0; i < 4; ++i) {
             // Blasts of 0.33 s start every 0.35 s, leaving a short gap between them; the last
             // ends at 1.38 s of 1.4.
             const float at = static_cast<float>(i) * 0.35f;
             const float f = i % 2 == 0 ? 960.0f : 720.0f;
             t.Tone(at, 0.33f, f, f, 0.28f, 0.01f, 0.8f);
         }
         t.Hiss(0.0f, 1.4f, 0.12f, 0.15f, 111u, 0.05f);
     }},
    {"rain", 3.0f, true, [](Track&) {}},  // made by Rain(): a steady hiss, no envelope
    {"cash_register", 0.7f, false,
     [](Track& t) {
         t.Hiss(0.0f, 0.1f, 0.4f, 0.7f, 101u);
         t.Ping(0.08f, 2637.0f, 0.4f, 0.2f);
     }},
    {"greeting", 0.5f, false,
     [](Track& t) {
         Voice(t, 230.0f, 0.18f);
         Voice(t, 260.0f, 0.24f, 0.22f);
     }},
}};

// The 32-bit FNV-1a hash, which relies on unsigned wrap-around. The cast to an unsigned byte gives
// the same result whether char is signed or not.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Rain needs a hiss without an envelope; Track's Hiss fades, so rain is made here.
SynthClip Rain(std::string_view name, int rate) {
    Track t(rate, 3.0f);
    // Finishing the silent track yields a clip with the right name, rate, loop flag and length;
    // the loop below then overwrites its samples.
    SynthClip clip = t.Finish(name, true);
    Noise noise(91u);
    float low = 0.0f;
    float drops = 0.0f;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        low += 0.35f * (noise.Next() - low);
        drops *= 0.995f;
        // About 0.07 percent of samples start a drop, some 31 a second at 44100 Hz. Each is a
        // burst of noise whose level shrinks by half a percent per sample, halving in about 138.
        if ((noise.Next() + 1.0f) * 0.5f > 0.9993f) drops = 0.6f;
        const float s = low * 0.35f + drops * noise.Next() * 0.3f;
        clip.samples[i] = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000.0f);
    }
    return clip;
}

}  // namespace

const std::vector<std::string>& KnownClipNames() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid;
    // the order is that of the recipe table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : kRecipes) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

bool IsKnownClip(std::string_view name) {
    return std::any_of(kRecipes.begin(), kRecipes.end(),
                       [&](const Recipe& r) { return name == r.name; });
}

SynthClip SynthesizeClip(std::string_view name, int sampleRate) {
    // The clip carries this clamped rate, so a request for 4000 comes back as 8000 and playback
    // must go by clip.sampleRate.
    const int rate = std::clamp(sampleRate, 8000, 96000);
    // Must come before the table search, where the rain entry has an empty recipe and would give
    // silence.
    if (name == "rain") return Rain(name, rate);
    for (const Recipe& r : kRecipes) {
        if (name != r.name) continue;
        Track t(rate, r.seconds);
        r.make(t);
        return t.Finish(name, r.loops);
    }
    // An unknown clip: a short voice-like tone, its pitch picked by the name.
    Track t(rate, 0.4f);
    // Gives 160 to 319 Hz, the same for a given name each time. The second syllable is 12 percent
    // higher and ends at 0.38 s, within the 0.4 s track.
    const float pitch = 160.0f + static_cast<float>(NameHash(name) % 160u);
    Voice(t, pitch, 0.16f);
    Voice(t, pitch * 1.12f, 0.2f, 0.18f);
    return t.Finish(name, false);
}

}  // namespace vk
