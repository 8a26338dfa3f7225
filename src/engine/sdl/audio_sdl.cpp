#include "engine/sdl/audio_sdl.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/console.hpp"
#include "engine/sdl/quiet_stderr.hpp"

namespace eng {

using sdl::QuietStderr;

namespace {

// Mixer channels 0..31 are the game's 1..32; event sounds take any of the ones above.
constexpr int kEventChannels = 8;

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
        Mix_ReserveChannels(Audio::kChannels);
    }

    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int load(const std::string& file, std::string* error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            if (error) *error = Mix_GetError();
            return 0;
        }
        chunks_.push_back(chunk);
        return static_cast<int>(chunks_.size());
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
        Mix_Volume(channel - 1, static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    }

    bool isPlaying(int channel) const override { return Mix_Playing(channel - 1) != 0; }

  private:
    std::vector<Mix_Chunk*> chunks_;

    Mix_Chunk* at(int sound) const {
        return sound >= 1 && sound <= static_cast<int>(chunks_.size()) ? chunks_[sound - 1]
                                                                       : nullptr;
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
