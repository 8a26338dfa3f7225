/*
 * Opens SDL's audio device and plays sound files through SDL_mixer, the caller naming them by
 * number. createSdlAudio() opens the device first and then builds the sink, whose constructor and
 * destructor count on it being open. load() hands out the numbers, and at() turns one into a
 * decoded chunk for play() and playEvent().
 */
#include "engine/sdl/audio_sdl.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/console.hpp"
#include "engine/sdl/quiet_stderr.hpp"

namespace eng {

using sdl::QuietStderr;

namespace {

// Mixer channels 0..31 are the game's 1..32; event sounds take any of the ones above.
constexpr int kEventChannels = 8;

// On failure the audio subsystem is shut down again: SDL reads SDL_AUDIODRIVER when it starts, so
// a retry with another driver needs a fresh start.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

class SdlAudio : public AudioSink {
  public:
    SdlAudio() {
        Mix_Init(MIX_INIT_MP3);
        Mix_AllocateChannels(Audio::kChannels + kEventChannels);
        // A request for any free channel passes over reserved ones, so an event sound cannot take
        // a channel the game addresses by number.
        Mix_ReserveChannels(Audio::kChannels);
    }

    ~SdlAudio() override {
        // Playback stops before the chunks are freed, since the mixer reads from them. A sound
        // never played has a null chunk, which Mix_FreeChunk ignores.
        Mix_HaltChannel(-1);
        for (const Loaded& sound : sounds_) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Only looked for here: a sound is decoded when first played, so the start decodes none and
    // the ones never played take no memory.
    int load(const std::string& file, std::string* error) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            if (error) *error = "no such file";
            return 0;
        }
        sounds_.push_back({file});
        // The first sound gets 1, which leaves 0 to mean failure.
        return static_cast<int>(sounds_.size());
    }

    void play(int sound, int channel, int loops) override {
        if (Mix_Chunk* chunk = at(sound)) Mix_PlayChannel(channel - 1, chunk, loops);
    }

    void playEvent(int sound) override {
        if (Mix_Chunk* chunk = at(sound)) Mix_PlayChannel(-1, chunk, 0);
    }

    void stop(int channel) override { Mix_HaltChannel(channel - 1); }

    void fadeOut(int channel, int ms) override { Mix_FadeOutChannel(channel - 1, ms); }

    // Louder than full is full: the mixer cannot amplify.
    void setVolume(int channel, double volume) override {
        // Half volume gives 64 of 128. A negative value would make Mix_Volume query instead of
        // set, hence the lower bound.
        Mix_Volume(channel - 1, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    }

    bool isPlaying(int channel) const override { return Mix_Playing(channel - 1) != 0; }

  private:
    struct Loaded {
        std::string file;
        Mix_Chunk* chunk = nullptr;
        bool failed = false;  // said once on the console
    };
    std::vector<Loaded> sounds_;

    // Null for a number out of range or a file that does not decode; a failure is remembered, so
    // decoding is not tried again.
    Mix_Chunk* at(int id) {
        if (id < 1 || id > static_cast<int>(sounds_.size())) return nullptr;
        Loaded& sound = sounds_[static_cast<size_t>(id - 1)];
        if (!sound.chunk && !sound.failed) {
            sound.chunk = Mix_LoadWAV(sound.file.c_str());
            sound.failed = !sound.chunk;
            if (sound.failed)
                consoleLine("audio: cannot decode " + sound.file + ": " + Mix_GetError());
        }
        return sound.chunk;
    }
};

}  // namespace

std::unique_ptr<AudioSink> createSdlAudio(bool headless, std::string* error) {
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool opened = false;
    {
        QuietStderr quiet;
        opened = openDevice();
    }
    if (!opened) {
        // Copied before the second attempt, which can overwrite SDL's error text.
        std::string reason = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice()) {
            if (error) *error = "no audio: " + reason + "; " + SDL_GetError();
            return nullptr;
        }
        consoleLine("audio: no sound device (" + reason + "), playing silently");
    }
    return std::make_unique<SdlAudio>();
}

}  // namespace eng
