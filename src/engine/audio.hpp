// Sounds loaded whole and played on 32 channels (numbered 1 to 32, as the game counts them), each
// with its own volume, plus event sounds that play at once outside the channels. The playing is
// done by an AudioSink: SDL_mixer in the game, a recording double in tests.
#pragma once

#include <memory>
#include <string>

namespace eng {

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Loads a whole file; a sound id above 0, or 0 with the reason in *error.
    virtual int load(const std::string& file, std::string* error) = 0;
    // channel 1..32; loops: 0 plays once, n repeats n more times, -1 forever.
    virtual void play(int sound, int channel, int loops) = 0;
    virtual void playEvent(int sound) = 0;
    virtual void stop(int channel) = 0;
    virtual void fadeOut(int channel, int ms) = 0;
    // As the caller asked; the sink bounds it to what it can play.
    virtual void setVolume(int channel, double volume) = 0;
    virtual bool isPlaying(int channel) const = 0;
};

struct Sound {
    int id = 0;
    std::string path;  // relative to the resources
};
using SoundHandle = std::shared_ptr<const Sound>;

class Audio {
  public:
    static constexpr int kChannels = 32;

    Audio(std::unique_ptr<AudioSink> sink, std::string resourceDir);

    // Null, with a console line, when the file is missing or does not decode.
    SoundHandle loadSound(const std::string& path);

    // False (and nothing plays) for a null sound or a channel outside 1..32.
    bool play(const SoundHandle& sound, int channel, int loops = 0);
    bool playEvent(const SoundHandle& sound);
    void stop(int channel);  // 0 stops every channel
    void fadeOut(int channel, double ms);
    void setVolume(int channel, double volume);
    double volume(int channel) const;
    bool isPlaying(int channel) const;

    AudioSink& sink() { return *sink_; }

  private:
    std::unique_ptr<AudioSink> sink_;
    std::string resourceDir_;
    double volumes_[kChannels + 1];

    static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
};

}  // namespace eng
