/*
 * Checks the audio system and the AudioSource component that drives it. The system records every
 * accepted request, including those skipped because a switch is off, and passes the audible ones
 * to an output that here only lists its calls as text. Tests compare the record, the call list and
 * IsPlaying after moving the clock by fixed steps. A source starts its clip as it wakes, passes on
 * volume changes as frames run, and must stop its voice however it goes away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "media_test_scene.h"
#include "platform/media/audio_source.h"

namespace vk {
namespace {

using mediatest::MediaScene;

using AudioRig = MediaScene;

TEST(AudioSystem, RecordsEachRequestWithItsKindFrameAndSource) {
    AudioRig s;
    GameObject& desk = s.scene.Spawn("Desk");
    desk.transform().SetPosition(Vec3(1, 2, 3));
    // Two steps first, so that the recorded frame number is 2 and cannot be mistaken for a default
    // of 0.
    s.Step(2);
    const VoiceId coin = s.audio.PlayOneShot("coin", 0.8f, &desk);
    const VoiceId theme = s.audio.PlayMusic("theme", 1.5f);
    // The true asks for looping, which is what makes the recorded kind Loop. With no source
    // object, it has no place in the scene.
    const VoiceId hum = s.audio.PlayVoice("hum", 0.2f, true, nullptr);

    const auto& r = s.audio.requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].clip, "coin");
    EXPECT_EQ(r[0].kind, AudioKind::OneShot);
    EXPECT_FLOAT_EQ(r[0].volume, 0.8f);
    EXPECT_EQ(r[0].frame, 2);
    // The source is recorded by id along with its position at the time of the request.
    EXPECT_EQ(r[0].sourceObject, desk.id());
    EXPECT_TRUE(r[0].positional);
    EXPECT_EQ(r[0].position, Vec3(1, 2, 3));
    EXPECT_EQ(r[1].kind, AudioKind::Music);
    EXPECT_FLOAT_EQ(r[1].volume, 1.0f);  // volumes are 0..1
    EXPECT_FALSE(r[1].positional);
    EXPECT_EQ(r[2].kind, AudioKind::Loop);
    for (const AudioRequest& q : r) EXPECT_FALSE(q.skipped);

    EXPECT_NE(coin, theme);
    EXPECT_NE(theme, hum);
    // The output is called in request order and gets the same voice ids the callers were given.
    EXPECT_EQ(s.out.calls, (std::vector<std::string>{"Play coin #" + std::to_string(coin),
                                                     "Play theme #" + std::to_string(theme),
                                                     "Play hum #" + std::to_string(hum)}));
    EXPECT_TRUE(s.audio.HasPlayed("coin"));
    EXPECT_FALSE(s.audio.HasPlayed("alarm"));
    // Clearing the record also clears the answer of HasPlayed, which is read from it.
    s.audio.Clear();
    EXPECT_FALSE(s.audio.HasPlayed("coin"));
}

// A skipped request returns voice 0 and never reaches the output, but stays in the record.
// HasPlayed must ignore it, so a record entry alone does not mean a sound was heard.
TEST(AudioSystem, SwitchedOffRequestsAreRecordedAsSkipped) {
    struct Case {
        const char* name;
        bool sfx;
        bool music;
        // Takes the system as an argument because each case runs on a fresh rig.
        std::function<VoiceId(AudioSystem&)> play;
        const char* clip;
    };
    const Case cases[] = {
        {"OneShotWithSfxOff", false, true, [](AudioSystem& a) { return a.PlayOneShot("coin"); },
         "coin"},
        {"LoopWithSfxOff", false, true,
         [](AudioSystem& a) { return a.PlayVoice("hum", 1, true, nullptr); }, "hum"},
        {"MusicWithMusicOff", true, false, [](AudioSystem& a) { return a.PlayMusic("theme"); },
         "theme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig s;
        s.audio.SetSfxEnabled(c.sfx);
        s.audio.SetMusicEnabled(c.music);
        EXPECT_EQ(c.play(s.audio), 0u);
        ASSERT_EQ(s.audio.requests().size(), 1u);
        EXPECT_TRUE(s.audio.requests()[0].skipped);
        EXPECT_EQ(s.audio.requests()[0].clip, c.clip);
        EXPECT_EQ(s.audio.requests()[0].voice, 0u);
        EXPECT_FALSE(s.audio.HasPlayed(c.clip));
        EXPECT_TRUE(s.out.calls.empty());
    }
    // The other switch does not get in the way.
    AudioRig s;
    s.audio.SetMusicEnabled(false);
    EXPECT_NE(s.audio.PlayOneShot("coin"), 0u);
    EXPECT_TRUE(s.audio.HasPlayed("coin"));
}

TEST(AudioSystem, MusicSwitchKeepsTheTrackForLater) {
    AudioRig s;
    const VoiceId first = s.audio.PlayMusic("menu", 0.6f);
    // There is one music track at a time, so starting theme stops menu first, as the call list
    // below shows.
    const VoiceId second = s.audio.PlayMusic("theme", 0.4f);  // replaces
    EXPECT_FALSE(s.audio.IsPlaying(first));
    s.audio.SetMusicEnabled(false);
    EXPECT_FALSE(s.audio.IsMusicPlaying());
    EXPECT_EQ(s.audio.PlayCount("theme"), 1u);
    s.audio.SetMusicEnabled(true);
    ASSERT_TRUE(s.audio.IsMusicPlaying());
    // Switching music back on starts the track again as a new request with a new voice, keeping
    // its volume of 0.4. The count therefore goes from 1 to 2, and the old voice id is of no
    // further use.
    EXPECT_EQ(s.audio.PlayCount("theme"), 2u);
    EXPECT_FLOAT_EQ(s.audio.requests().back().volume, 0.4f);
    const VoiceId third = s.audio.requests().back().voice;
    // A volume change goes to the playing voice as a SetVolume call and does not restart the
    // track.
    s.audio.SetMusicVolume(0.25f);
    EXPECT_EQ(s.out.calls,
              (std::vector<std::string>{
                  "Play menu #" + std::to_string(first), "Stop #" + std::to_string(first),
                  "Play theme #" + std::to_string(second), "Stop #" + std::to_string(second),
                  "Play theme #" + std::to_string(third),
                  "SetVolume #" + std::to_string(third) + " 0.250000"}));

    // Stopped on purpose, it stays stopped through the switch.
    s.audio.StopMusic();
    s.audio.SetMusicEnabled(false);
    s.audio.SetMusicEnabled(true);
    // StopMusic forgets the track, whereas the switch only silences it.
    EXPECT_FALSE(s.audio.IsMusicPlaying());
    EXPECT_EQ(s.audio.PlayCount("theme"), 2u);

    // A track asked for while music was off starts when it is switched on.
    s.audio.SetMusicEnabled(false);
    // This request is recorded as skipped but remembered as the current track.
    s.audio.PlayMusic("night");
    EXPECT_FALSE(s.audio.HasPlayed("night"));
    s.audio.SetMusicEnabled(true);
    EXPECT_TRUE(s.audio.IsMusicPlaying());
    EXPECT_EQ(s.audio.musicClip(), "night");
}

TEST(AudioSystem, ClipsEndAfterTheirLengthInRealTime) {
    AudioRig s;
    // Half a second is 30 steps at 60 a second. The checks fall at 29 and 31, one step to each
    // side, so rounding at the exact end cannot upset them.
    s.audio.SetClipLength("coin", 0.5f);
    s.clock.SetTimeScale(0.0f);  // a paused game still hears its sounds end
    const VoiceId coin = s.audio.PlayOneShot("coin");
    const VoiceId bell = s.audio.PlayOneShot("bell");  // length unknown
    const VoiceId hum = s.audio.PlayVoice("hum", 1, true, nullptr);
    s.Step(29);
    EXPECT_TRUE(s.audio.IsPlaying(coin));
    s.Step(2);
    EXPECT_FALSE(s.audio.IsPlaying(coin));
    EXPECT_TRUE(s.audio.IsPlaying(bell));
    // This makes 61 steps, just over a second. A clip of unknown length is still playing after 31
    // steps and has ended by now, while a loop has no end of its own.
    s.Step(30);
    EXPECT_FALSE(s.audio.IsPlaying(bell));
    EXPECT_TRUE(s.audio.IsPlaying(hum));
}

TEST(AudioSystem, SwitchingSoundEffectsOffStopsThePlayingOnes) {
    AudioRig s;
    const VoiceId hum = s.audio.PlayVoice("hum", 1, true, nullptr);
    const VoiceId theme = s.audio.PlayMusic("theme");
    // Drops the two Play calls, so the list below holds only what the switch caused.
    s.out.calls.clear();
    s.audio.SetSfxEnabled(false);
    EXPECT_FALSE(s.audio.IsPlaying(hum));
    EXPECT_TRUE(s.audio.IsPlaying(theme));
    EXPECT_EQ(s.out.calls, (std::vector<std::string>{"Stop #" + std::to_string(hum)}));
}

TEST(AudioSystem, RecordKeepsOnlyTheLatestRequests) {
    AudioRig s;
    // Requests must be recorded even when there is no output to play them.
    s.audio.SetOutput(nullptr);
    const int total = 3 * static_cast<int>(AudioSystem::kRecordKeep);
    for (int i = 0; i < total; ++i) s.audio.PlayOneShot("c" + std::to_string(i));
    const auto& r = s.audio.requests();
    EXPECT_GE(r.size(), AudioSystem::kRecordKeep);
    // The record may run over its limit by a quarter before it is cut back, so its size is checked
    // as a range.
    EXPECT_LE(r.size(), AudioSystem::kRecordKeep + AudioSystem::kRecordKeep / 4);
    EXPECT_EQ(r.back().clip, "c" + std::to_string(total - 1));
    // Ties the oldest entry to the size, which shows that what remains is an unbroken tail. If 100
    // of 300 requests were left, for example, the first would have to be c200.
    EXPECT_EQ(r.front().clip, "c" + std::to_string(total - static_cast<int>(r.size())));
    EXPECT_FALSE(s.audio.HasPlayed("c0"));
}

TEST(AudioSystem, EmptyClipIsRefusedWithAWarning) {
    AudioRig s;
    LogCapture capture(s.log);
    // An empty clip name is turned away before it is recorded, unlike a request skipped by a
    // switch. Each of the two calls logs one line.
    EXPECT_EQ(s.audio.PlayOneShot(""), 0u);
    EXPECT_EQ(s.audio.PlayMusic(""), 0u);
    EXPECT_TRUE(s.audio.requests().empty());
    EXPECT_EQ(capture.Lines().size(), 2u);
}

// An object with a looping source, under a parent.
struct SourceRig : AudioRig {
    GameObject& room = scene.CreateObject("Room");
    GameObject& object = scene.CreateObject("Fan", &room.transform());
    AudioSource& source = object.AddComponent<AudioSource>();
    SourceRig() {
        // The source is set up before Awaken, because waking is what starts the clip. Waking the
        // room wakes the child below it as well.
        source.clip = "hum";
        source.loop = true;
        source.volume = 0.5f;
        scene.Awaken(room);
        Step();
    }
    // Gives the voice of the latest request, so it is the source's own only until something else
    // is played.
    VoiceId voice() const { return audio.requests().back().voice; }
};

TEST(AudioSource, PlaysOnAwakeOnlyWhenAskedTo) {
    for (bool onAwake : {true, false}) {
        SCOPED_TRACE(onAwake);
        AudioRig s;
        GameObject& o = s.scene.CreateObject("Radio");
        AudioSource& src = o.AddComponent<AudioSource>();
        src.clip = "jingle";
        // Has to be set while the object is still asleep; changing it after Awaken would be too
        // late to decide this.
        src.playOnAwake = onAwake;
        s.scene.Awaken(o);
        EXPECT_EQ(src.isPlaying(), onAwake);
        EXPECT_EQ(s.audio.HasPlayed("jingle"), onAwake);
    }
}

// Six ways for a source to fall silent, each of which must stop the voice exactly once. A second
// Stop, or a new Play in the frames that follow, would show in the call list.
TEST(AudioSource, PlayingStopsWhenTheSourceGoesAway) {
    struct Case {
        const char* name;
        std::function<void(SourceRig&)> act;
    };
    const Case cases[] = {
        {"Stopped", [](SourceRig& r) { r.source.Stop(); }},
        {"Disabled", [](SourceRig& r) { r.source.SetEnabled(false); }},
        {"Deactivated", [](SourceRig& r) { r.object.SetActive(false); }},
        {"ParentDeactivated", [](SourceRig& r) { r.room.SetActive(false); }},
        {"Destroyed", [](SourceRig& r) { r.scene.Destroy(r.object); }},
        {"ComponentDestroyed", [](SourceRig& r) { r.scene.Destroy(r.source); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceRig rig;
        ASSERT_TRUE(rig.source.isPlaying());
        // The id is taken before the act, since some cases destroy the source. After that the
        // checks ask only the audio system and never touch the source again.
        const VoiceId v = rig.voice();
        ASSERT_EQ(rig.audio.requests().back().kind, AudioKind::Loop);
        rig.out.calls.clear();
        c.act(rig);
        // Destroyed objects get frames in which to go, and a stopped loop gets the chance to
        // restart wrongly.
        rig.Step(3);
        EXPECT_FALSE(rig.audio.IsPlaying(v));
        EXPECT_EQ(rig.out.calls, (std::vector<std::string>{"Stop #" + std::to_string(v)}));
        EXPECT_EQ(rig.audio.PlayCount("hum"), 1u);  // and it does not come back by itself
    }
}

TEST(AudioSource, StopsWhenItsSceneIsTornDown) {
    AudioRig s;
    VoiceId v = 0;
    {
        // The scene ends with this block while the audio system lives on in s, so the voice has to
        // be stopped by the scene's own teardown, without another frame.
        Scene level("Level", s.services);
        GameObject& o = level.CreateObject("Fan");
        AudioSource& src = o.AddComponent<AudioSource>();
        src.clip = "hum";
        src.loop = true;
        level.Awaken(o);
        v = s.audio.requests().back().voice;
        ASSERT_TRUE(s.audio.IsPlaying(v));
    }
    EXPECT_FALSE(s.audio.IsPlaying(v));
    EXPECT_EQ(s.out.calls.back(), "Stop #" + std::to_string(v));
}

TEST(AudioSource, LoopComesBackWhenSoundEffectsAreSwitchedOn) {
    SourceRig rig;
    rig.audio.SetSfxEnabled(false);
    // The source is still enabled and wants its loop, but it must wait quietly: the one request is
    // the original from waking.
    rig.Step(10);
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_EQ(rig.audio.requests().size(), 1u);  // no request per frame while off
    rig.audio.SetSfxEnabled(true);
    // The loop returns on the next frame and not inside SetSfxEnabled. This differs from a source
    // that was stopped, which stays silent.
    rig.Step();
    EXPECT_TRUE(rig.source.isPlaying());
    EXPECT_EQ(rig.audio.PlayCount("hum"), 2u);
}

TEST(AudioSource, VolumeAndMuteReachThePlayingSound) {
    SourceRig rig;
    const VoiceId v = rig.voice();
    EXPECT_FLOAT_EQ(rig.audio.requests().back().volume, 0.5f);
    rig.out.calls.clear();
    // Setting a field sends nothing by itself; the step that follows compares and passes the
    // change on. Mute is sent as volume 0.
    rig.source.mute = true;
    rig.Step();
    rig.source.mute = false;
    // Unmuting and the new volume fall in the same frame and give one call, with 2.0 limited to 1.
    rig.source.volume = 2.0f;
    rig.Step();
    rig.Step();  // nothing changed
    EXPECT_EQ(rig.out.calls,
              (std::vector<std::string>{"SetVolume #" + std::to_string(v) + " 0.000000",
                                        "SetVolume #" + std::to_string(v) + " 1.000000"}));
}

TEST(AudioSource, OneShotsScaleByTheSourceVolume) {
    SourceRig rig;
    rig.source.PlayOneShot("click", 0.5f);
    // The source's 0.5 times the call's 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(rig.audio.requests().back().volume, 0.25f);
    EXPECT_EQ(rig.audio.requests().back().kind, AudioKind::OneShot);
    EXPECT_EQ(rig.audio.requests().back().sourceObject, rig.object.id());
    EXPECT_TRUE(rig.source.isPlaying());  // a one-shot leaves the clip playing
    // Replaces the source's own clip and plays it, where PlayOneShot leaves the clip field as it
    // was.
    rig.source.PlayClip("whir");
    EXPECT_EQ(rig.source.clip, "whir");
    EXPECT_EQ(rig.audio.requests().back().clip, "whir");
    EXPECT_EQ(rig.audio.PlayCount("hum"), 1u);
}

TEST(AudioSource, NothingPlaysWhileDisabledOrWithoutAudio) {
    SourceRig rig;
    rig.source.SetEnabled(false);
    const std::size_t before = rig.audio.requests().size();
    LogCapture capture(rig.log);
    // A disabled source refuses both calls with a log line each and sends no request, so the
    // record does not grow.
    rig.source.Play();
    rig.source.PlayOneShot("click", 1.0f);
    EXPECT_EQ(rig.audio.requests().size(), before);
    EXPECT_EQ(capture.Lines().size(), 2u);

    // A scene run with no audio service: every call is a quiet no-op.
    Services quiet = rig.services;
    quiet.audio = nullptr;
    Scene bare("Bare", quiet);
    GameObject& o = bare.CreateObject("Radio");
    AudioSource& src = o.AddComponent<AudioSource>();
    src.clip = "jingle";
    bare.Awaken(o);
    src.Play();
    src.PlayOneShot("click", 1.0f);
    src.Stop();
    // The bare scene is not the rig's own, so the clock and the frame are moved on by hand.
    rig.clock.AdvanceFixed();
    bare.Frame();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(rig.audio.requests().size(), before);
}

}  // namespace
}  // namespace vk
