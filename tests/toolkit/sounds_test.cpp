/*
 * Plays sounds through the toolkit and checks the calls that arrive at a recording audio backend
 * instead of listening to anything. Effects take turns on channels 1 to 31, music has channel 32
 * to itself, and event sounds use no channel. A start within about 100 ms of the same sound's last
 * one is dropped unless forced. The sound and music switches are stored in a file, which start()
 * makes the toolkit read again.
 */
#include <algorithm>

#include "support/toolkit_modules.hpp"

using Calls = std::vector<eng::RecordingAudio::Call>;

class SoundsTest : public testing_support::ToolkitFixture {
  protected:
    Calls plays() { return audio->callsOf("play"); }
    static bool endsWith(const std::string& s, const std::string& tail) {
        // The size is tested first because the subtraction is unsigned and would wrap for a string
        // shorter than the tail.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(SoundsTest, TheSetHoldsTheTableAndTheEventSound) {
    auto& sounds = kit->sounds;
    for (const char* name : {"click2", "snd_button", "snd_release", "success", "cheers",
                             "hint_reminder", "popup", "uncover", "remove", "reveal", "scratch",
                             "scratch_meter_out", "wrong", "_button_click_fast"})
        EXPECT_TRUE(sounds.get(name)) << name;
    EXPECT_EQ(sounds.get("success")->path, "sounds/dingding.mp3");
    EXPECT_FALSE(sounds.get("nonexistent"));
    EXPECT_TRUE(sounds.bg_music.empty());
}

TEST_F(SoundsTest, RepeatGuardAndForce) {
    auto& sounds = kit->sounds;
    sounds.play("success");
    advance(50);
    // Only 50 ms after the first start, so the guard drops it and the count stays at 1.
    sounds.play("success");
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].channel, 1);  // the first effect of a run
    EXPECT_TRUE(endsWith(plays()[0].sound, "sounds/dingding.mp3"));
    // The third argument forces the play past the guard, and it takes the next channel like any
    // other.
    sounds.play("success", 1, true);
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[1].channel, 2);
    // More than 100 ms after the last start it plays again.
    advance(117);
    sounds.play("success");
    EXPECT_EQ(plays().size(), 3u);
}

TEST_F(SoundsTest, ChannelsRotateOverOneToThirtyOneWithTheirVolume) {
    auto& sounds = kit->sounds;
    const char* names[] = {"click2", "snd_button",    "snd_release", "success",
                           "cheers", "hint_reminder", "popup",       "uncover",
                           "remove", "reveal",        "scratch",     "scratch_meter_out"};
    for (int i = 0; i < 32; ++i) {
        // Forced, so that the guard cannot drop a repeated name and all 32 plays arrive. The
        // volume runs from 0.1 at i = 0 to 3.0 at i = 29, then starts again at 0.1.
        sounds.play(names[i % 12], 0.1 * (i % 30 + 1), true);
        if (i % 12 == 11) advance(200);
    }
    Calls p = plays();
    ASSERT_EQ(p.size(), 32u);
    // Play number i lands on channel i + 1, so i = 30 gets channel 31 and the next one wraps to 1,
    // passing over the music's channel 32.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(p[i].channel, i + 1);
    EXPECT_EQ(p[31].channel, 1);  // the 32nd effect in a row
    // Each play sets its channel's volume first, unchanged (3 for some alerts).
    sounds.play("success", 3, true);
    auto volumes = audio->callsOf("volume");
    ASSERT_FALSE(volumes.empty());
    // The 33rd effect follows the one that wrapped to channel 1.
    EXPECT_EQ(volumes.back().channel, 2);
    EXPECT_DOUBLE_EQ(volumes.back().volume, 3);
    // The very last call is the play, so the volume was set before the sound started and not
    // after.
    EXPECT_EQ(audio->calls().back().what, "play");
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const auto& c) { return c.channel == 32; }), 0);
}

TEST_F(SoundsTest, EventSoundsPlayOutsideTheChannelsWithTheSameGuard) {
    auto& sounds = kit->sounds;
    sounds.playFast("_button_click_fast");
    sounds.playFast("_button_click_fast");
    auto events = audio->callsOf("event");
    // The second call came at once and was held back by the guard; the forced one below gets
    // through.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(endsWith(events[0].sound, "sounds/_button_click.wav"));
    sounds.playFast("_button_click_fast", true);
    EXPECT_EQ(audio->callsOf("event").size(), 2u);
    // The cursor has not moved, so event sounds leave the rotation of the effects untouched.
    EXPECT_EQ(sounds.channelCursor(), 0);
}

TEST_F(SoundsTest, AbsentSoundsWriteTheirLineAndPlayNothing) {
    // Capturing starts before load, since the failed load writes a line of its own that is checked
    // too.
    testing::internal::CaptureStderr();
    kit->sounds.load("lost", "sounds/not_shipped.mp3");  // a missing file leaves no sound
    kit->sounds.play("lost");
    kit->sounds.play("nonexistent");
    kit->sounds.playFast("nonexistent");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot load sounds/not_shipped.mp3"), std::string::npos);
    // One search string for two lines: the file that failed to load and the name that was never
    // loaded are reported alike, one after the other.
    EXPECT_NE(err.find("sounds.play() - sound not found\nsounds.play() - sound not found\n"),
              std::string::npos);
    EXPECT_NE(err.find("sounds.play() - fast sound not found\n"), std::string::npos);
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(audio->callsOf("event").empty());
}

TEST_F(SoundsTest, SoundSwitchSilencesEverythingAndPersists) {
    auto& sounds = kit->sounds;
    sounds.toggleSoundSetting();
    EXPECT_FALSE(sounds.soundOn());
    sounds.play("success");
    sounds.playFast("_button_click_fast");
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(audio->callsOf("event").empty());
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "Toggled Sound to false");
    start();  // a new run reads "sound.txt"
    // Read through kit and not through the reference above, which was taken before start().
    EXPECT_FALSE(kit->sounds.soundOn());
    EXPECT_TRUE(kit->sounds.musicOn());
    kit->sounds.toggleSoundSetting();
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "Toggled Sound to true");
    // The silenced play did not count as a start: playing now is not held back.
    kit->sounds.play("success");
    EXPECT_EQ(plays().size(), 1u);
}

TEST_F(SoundsTest, SilencedPlaysLeaveNoStartTime) {
    auto& sounds = kit->sounds;
    sounds.toggleSoundSetting();
    sounds.play("success");
    // 30 ms is well inside the guard's time, so the play below would be dropped if the silenced
    // one had been recorded as a start.
    advance(30);
    sounds.toggleSoundSetting();
    sounds.play("success");  // 30 ms after the silenced call
    EXPECT_EQ(plays().size(), 1u);
}

TEST_F(SoundsTest, MusicSwitchWithNoTunes) {
    auto& sounds = kit->sounds;
    sounds.playBgMusic();
    sounds.stopBgMusic(500);
    // With bg_music empty, neither starting nor stopping sends anything to the audio backend, not
    // even a volume.
    EXPECT_TRUE(audio->calls().empty());
    sounds.toggleMusicSetting();
    EXPECT_FALSE(sounds.musicOn());
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "Toggled Music to false");
    start();
    EXPECT_FALSE(kit->sounds.musicOn());
    kit->sounds.toggleMusicSetting();
    EXPECT_TRUE(kit->sounds.musicOn());
    EXPECT_FALSE(kit->sounds.musicPlaying());
}

TEST_F(SoundsTest, MusicLoopsOnChannelThirtyTwoAndStops) {
    auto& sounds = kit->sounds;
    sounds.bg_music = {"sounds/click2.mp3"};
    sounds.playBgMusic();
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].channel, 32);
    // -1 means repeat without end.
    EXPECT_EQ(plays()[0].loops, -1);
    EXPECT_DOUBLE_EQ(engine().audio().volume(32), sounds.musicVolumeDefault());
    sounds.playBgMusic(std::nullopt, 0.3);  // already playing: only the volume changes
    EXPECT_EQ(plays().size(), 1u);
    EXPECT_DOUBLE_EQ(engine().audio().volume(32), 0.3);
    // Fade with rewind: the volume goes down, then the music stops when the time is up.
    sounds.stopBgMusic(1000, true);
    EXPECT_TRUE(sounds.musicPlaying());
    advance(500);
    EXPECT_LT(engine().audio().volume(32), 0.3);
    EXPECT_TRUE(audio->callsOf("stop").empty());
    // 1017 ms in all, just past the end of the fade.
    advance(517);
    EXPECT_FALSE(sounds.musicPlaying());
    ASSERT_EQ(audio->callsOf("stop").size(), 1u);
    EXPECT_EQ(audio->callsOf("stop")[0].channel, 32);
    // Fade without rewind hands the fade to the channel and forgets the music at once.
    sounds.playBgMusic();
    sounds.stopBgMusic(800);
    EXPECT_FALSE(sounds.musicPlaying());
    ASSERT_EQ(audio->callsOf("fade").size(), 1u);
    // For a fade the recorder keeps the time in the volume field, so this 800 is milliseconds and
    // not a loudness.
    EXPECT_DOUBLE_EQ(audio->callsOf("fade")[0].volume, 800);
    sounds.stopBgMusic();  // nothing playing: nothing happens
    // Still the single stop from the rewinding fade: neither the channel fade nor the idle call
    // added one.
    EXPECT_EQ(audio->callsOf("stop").size(), 1u);
}

TEST_F(SoundsTest, DamagedSwitchFileGivesBothOn) {
    // The file has to be in place before start(), which reads it. Its soundOn is a string, not a
    // boolean, and musicOn is absent; both cases fall back to on.
    engine().storage().write(eng::Area::kDocuments, "sound.txt", "{\"soundOn\":\"no\"}");
    start();
    EXPECT_TRUE(kit->sounds.soundOn());
    EXPECT_TRUE(kit->sounds.musicOn());
}
