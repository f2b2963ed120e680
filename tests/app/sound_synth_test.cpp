#include "app/logic/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "support/test_game.h"

namespace vk {
namespace {

double Rms(const SynthClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples) sum += static_cast<double>(s) * s;
    return clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

TEST(SoundSynth, EveryClipIsAudibleAndShort) {
    for (const std::string& name : KnownClipNames()) {
        const SynthClip clip = SynthesizeClip(name);
        EXPECT_EQ(clip.sampleRate, kSynthRate) << name;
        EXPECT_GT(Rms(clip), 300.0) << name << " is silent";
        EXPECT_GT(clip.seconds(), 0.02f) << name;
        EXPECT_LE(clip.seconds(), clip.loops ? 20.0f : 1.5f) << name;
        if (!clip.loops) {
            // One-shots end on silence, so stopping them never clicks.
            EXPECT_LT(std::abs(clip.samples.back()), 200) << name;
        }
    }
}

TEST(SoundSynth, LoopsAreTheOnesThatRepeat) {
    for (const char* name : {"footsteps", "bank_music", "menu_music", "rain", "alarm"}) {
        EXPECT_TRUE(SynthesizeClip(name).loops) << name;
    }
    for (const char* name : {"click", "coins", "door"})
        EXPECT_FALSE(SynthesizeClip(name).loops) << name;
}

TEST(SoundSynth, AnUnknownClipStillSoundsAndDiffersByName) {
    EXPECT_FALSE(IsKnownClip("customer_hello_7"));
    const SynthClip a = SynthesizeClip("customer_hello_7");
    const SynthClip b = SynthesizeClip("customer_bye_2");
    EXPECT_GT(Rms(a), 300.0);
    EXPECT_NE(a.samples, b.samples);
    EXPECT_EQ(SynthesizeClip("customer_hello_7").samples, a.samples);  // the same every run
}

// Every clip the bank names, on its sound sources and in its managers' clip fields, has a sound
// of its own rather than the stand-in tone.
TEST(SoundSynth, TheBankNamesOnlyClipsWithARecipe) {
    TestGame game;
    game.Start();
    std::vector<std::string> named;
    // A source with no clip is one the game plays one-shots through.
    for (AudioSource* s : game.scene().FindObjectsOfType<AudioSource>(true)) {
        if (!s->clip.empty()) named.push_back(s->clip);
    }
    for (const char* kind : {"GameManager", "ScoreManager"}) {
        const TypeInfo* type = TypeRegistry::Get().Find(kind);
        ASSERT_NE(type, nullptr) << kind;
        for (Component* c : game.scene().FindComponentsOfKind(*type)) {
            for (const FieldInfo& f : type->fields) {
                if (f.type.kind != FieldKind::String || !f.get) continue;
                const Value v = f.get(*c);
                // Clip names are lower case words joined by underscores.
                const std::string* s = v.Get<std::string>();
                if (s && !s->empty() && std::all_of(s->begin(), s->end(), [](char ch) {
                        return (ch >= 'a' && ch <= 'z') || ch == '_';
                    }))
                    named.push_back(*s);
            }
        }
    }
    ASSERT_GE(named.size(), 10u);
    for (const std::string& clip : named) EXPECT_TRUE(IsKnownClip(clip)) << "\"" << clip << "\"";
}

}  // namespace
}  // namespace vk
