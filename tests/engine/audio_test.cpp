/*
 * Drives eng::Audio through two sinks. The fixture's tests use a recording sink on a virtual
 * clock, so channel, time and volume can be checked exactly without sound or waiting. The SdlAudio
 * tests build the real SDL sink on its dummy driver and check that sound files decode. In both, a
 * sound is first loaded by a path relative to the resource folder and the handle is then played on
 * a channel.
 */
#include "engine/audio.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/clock.hpp"
#include "engine/recording_audio.hpp"
#include "engine/sdl/audio_sdl.hpp"
#include "support/temp_dir.hpp"

namespace {

struct AudioFixture : ::testing::Test {
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    // Owned by audio below, which takes this pointer into a unique_ptr; rec is only a view for
    // reading the calls back. The order of the members matters: the recorder is given the clock,
    // so the clock is built first and destroyed last.
    eng::RecordingAudio* rec = new eng::RecordingAudio(clock, 400);
    eng::Audio audio{std::unique_ptr<eng::AudioSink>(rec), GLIMMERLO_RESOURCE_DIR};
};

TEST_F(AudioFixture, MissingSoundIsNullWithAConsoleLine) {
    ::testing::internal::CaptureStderr();
    auto none = audio.loadSound("sounds/no_such.mp3");
    // A path that climbs out of the resource folder gives null, just as a missing file does.
    auto outside = audio.loadSound("../CMakeLists.txt");
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(outside, nullptr);
    EXPECT_NE(console.find("audio: cannot load sounds/no_such.mp3"), std::string::npos) << console;
    EXPECT_FALSE(audio.play(none, 1));
    // Playing a null handle is refused before the sink hears of it.
    EXPECT_TRUE(rec->calls().empty());
}

TEST_F(AudioFixture, PlaysOnNumberedChannelsAndRecordsTheTime) {
    auto click = audio.loadSound("sounds/click2.mp3");
    ASSERT_NE(click, nullptr);
    // Channels run from 1 to 32, so 0 and 33 are the nearest values outside. The count of two
    // plays below also shows that neither refused call reached the sink.
    EXPECT_FALSE(audio.play(click, 0));
    EXPECT_FALSE(audio.play(click, 33));
    clock.tick(250);
    audio.setVolume(5, 3.0);  // as asked: bounding is the sink's business
    EXPECT_TRUE(audio.play(click, 5));
    EXPECT_TRUE(audio.play(click, 32, -1));
    ASSERT_EQ(rec->callsOf("play").size(), 2u);
    auto first = rec->callsOf("play")[0];
    EXPECT_EQ(first.channel, 5);
    EXPECT_EQ(first.atMs, 250);
    EXPECT_NE(first.sound.find("sounds/click2.mp3"), std::string::npos);
    EXPECT_EQ(rec->callsOf("volume").at(0).volume, 3.0);
    EXPECT_EQ(audio.volume(5), 3.0);

    EXPECT_TRUE(audio.isPlaying(5));
    // The pass began at 250 ms and lasts the recorder's 400, so it is over at 650. Channel 32 was
    // started with -1 loops and goes on.
    clock.tick(400);
    EXPECT_FALSE(audio.isPlaying(5)) << "a single pass is over";
    EXPECT_TRUE(audio.isPlaying(32)) << "looping forever";
    audio.fadeOut(32, 100);
    clock.tick(101);
    EXPECT_FALSE(audio.isPlaying(32));
    EXPECT_TRUE(audio.playEvent(click));
    EXPECT_EQ(rec->callsOf("event").size(), 1u);
}

TEST(SdlAudio, DecodesEveryShippedSoundAndPlaysOnTheDummyDriver) {
    std::string error;
    auto sink = eng::createSdlAudio(true, &error);
    ASSERT_NE(sink, nullptr) << error;
    eng::Audio audio(std::move(sink), GLIMMERLO_RESOURCE_DIR);
    int loaded = 0;
    eng::SoundHandle any;
    // Each decoded as it is first played.
    for (auto& entry :
         std::filesystem::directory_iterator(std::string(GLIMMERLO_RESOURCE_DIR) + "/sounds")) {
        auto sound = audio.loadSound("sounds/" + entry.path().filename().string());
        EXPECT_NE(sound, nullptr) << entry.path();
        // EXPECT_NE does not end the test, so a sound that failed to load is skipped and the rest
        // are still tried.
        if (!sound) continue;
        // Looped, so that even a very short sound is still playing when the next line asks.
        EXPECT_TRUE(audio.play(sound, 5, -1));
        EXPECT_TRUE(audio.isPlaying(5)) << entry.path();
        audio.stop(5);
        any = sound;
        ++loaded;
    }
    // Without a minimum, an empty folder would pass the loop unnoticed.
    EXPECT_GE(loaded, 10);
    ASSERT_TRUE(any);
    audio.setVolume(3, 0.5);
    EXPECT_TRUE(audio.play(any, 3, -1));
    EXPECT_TRUE(audio.isPlaying(3));
    EXPECT_FALSE(audio.isPlaying(4));
    audio.stop(0);
    EXPECT_FALSE(audio.isPlaying(3));
}

// Decoded when first played: a file that does not decode plays nothing and says so once; the
// folder's missing sounds are still refused when loaded.
TEST(SdlAudio, ASoundThatDoesNotDecodeIsSaidOnceWhenPlayed) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.sub("sounds"));
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before it is loaded.
    std::ofstream(dir.sub("sounds/bad.mp3")) << "not a sound at all";
    std::string error;
    auto sink = eng::createSdlAudio(true, &error);
    ASSERT_NE(sink, nullptr) << error;
    eng::Audio audio(std::move(sink), dir.path());
    EXPECT_EQ(audio.loadSound("sounds/missing.mp3"), nullptr);
    auto bad = audio.loadSound("sounds/bad.mp3");
    ASSERT_NE(bad, nullptr);
    ::testing::internal::CaptureStderr();
    audio.play(bad, 2, 0);
    audio.playEvent(bad);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.isPlaying(2));
    const size_t said = console.find("audio: cannot decode");
    EXPECT_NE(said, std::string::npos) << console;
    // The search resumes one past the first match, so a second message would be found. If there
    // was no first one, npos + 1 wraps to 0 and only the check above fails.
    EXPECT_EQ(console.find("audio: cannot decode", said + 1), std::string::npos) << console;
}

}  // namespace
