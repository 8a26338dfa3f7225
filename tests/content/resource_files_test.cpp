// Every picture and sound that the game names ships in resources and decodes, in all its sizes.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/audio.hpp"
#include "engine/sdl/audio_sdl.hpp"
#include "engine/video.hpp"
#include "support/headless_video.hpp"

namespace {

using testing_support::headlessVideo;

// Only the base files are listed; the larger ones are reached by asking for the same path at
// another scale.
const char* kImages[] = {
    "images/back_button_198x157.png",
    "images/background_green_blue_320x512.png",
    "images/checkbox_30.png",
    "images/checkbox_empty_30.png",
    "images/coin_66x66.png",
    "images/coin_80x80.png",
    "images/coin_bank_base_150x60.png",
    "images/glass_box_512_153.png",
    "images/header_green_320x50.png",
    "images/hint_110x78.png",
    "images/hint_button_74x154.png",
    "images/letter_answer_wells_f_66x66.png",
    "images/letter_choice_button_f_86x86.png",
    "images/mask300x410_304x414.png",
    "images/mask300x430_304x434.png",
    "images/mask300x460_304x464.png",
    "images/mask300x495_304x499.png",
    "images/mask340x410_344x414.png",
    "images/mirel_button_accept_350x140.png",
    "images/mirel_button_send_311x140.png",
    "images/mirel_heart_82x69.png",
    "images/picture_frame_512.png",
    "images/popup_close_button_68x72.png",
    "images/progress_star_red_172.png",
    "images/scratch_meter_colors_413x50.png",
    "images/scratch_meter_frame_413x50.png",
    "images/scratch_meter_mask_208x28.png",
    "images/ticket_132x72.png",
    "images/trash_button_66x69.png",
    "images/vek_logo_422x217.png",
    "images/vek_logo_glowing_1024.png",
    "images/white_splotch_22.png",
};

// A sound added to the game is covered here only once its path is added to this list.
const char* kSounds[] = {
    "sounds/click2.mp3",
    "sounds/snd_button.mp3",
    "sounds/snd_release.mp3",
    "sounds/dingding.mp3",
    "sounds/cheers_shortened.mp3",
    "sounds/InterfaceAlertSound.mp3",
    "sounds/MessagePromptDing.mp3",
    "sounds/success_playful_23.mp3",
    "sounds/Popup.mp3",
    "sounds/LiftBell.mp3",
    "sounds/scratch_short.mp3",
    "sounds/clang.mp3",
    "sounds/wrong.mp3",
    "sounds/_button_click.wav",
};

// Gives 0 both when there is no image and when the image has no texture, so a caller needs one
// check for either failure.
int pixelWidth(eng::Video& video, const std::string& path) {
    auto image = video.newImage(path, eng::Area::kResources);
    return image && image->texture() ? image->texture()->pixelWidth() : 0;
}

}  // namespace

// A device of scale 2 or 4 draws the "@2x" or "@4x" file; a missing or broken one would fall back
// to the base file and show at its width.
TEST(ResourceFiles, EveryPictureDecodesInItsThreeSizes) {
    // Three videos, one for each scale, load the same paths, so the choice of file is left to the
    // engine's own lookup.
    auto base = headlessVideo(1), twice = headlessVideo(2), four = headlessVideo(4);
    ASSERT_TRUE(base && twice && four);
    for (const char* path : kImages) {
        int w = pixelWidth(*base, path);
        // This must stop the test at 0: the two checks below would otherwise pass for a picture
        // that fails at all scales, as 0 equals 2 * 0. A base width of 66 has to give 132 and 264.
        ASSERT_GT(w, 0) << path;
        EXPECT_EQ(pixelWidth(*twice, path), 2 * w) << path;
        EXPECT_EQ(pixelWidth(*four, path), 4 * w) << path;
    }
}

TEST(ResourceFiles, EverySoundDecodes) {
    std::string error;
    auto sink = eng::createSdlAudio(true, &error);
    ASSERT_TRUE(sink) << error;
    // The sink is moved into the audio object, so it must not be used after this line.
    eng::Audio audio(std::move(sink), GLIMMERLO_RESOURCE_DIR);
    // A sound is decoded when first played.
    for (const char* path : kSounds) {
        // A handle alone doesn't prove that the file decodes, which is why each sound is also
        // played.
        eng::SoundHandle sound = audio.loadSound(path);
        ASSERT_TRUE(sound) << path;
        EXPECT_TRUE(audio.play(sound, 1, -1)) << path;
        EXPECT_TRUE(audio.isPlaying(1)) << path;
        // Stopped before the next sound, so that isPlaying(1) can't be answered by the one before.
        audio.stop(1);
    }
}
