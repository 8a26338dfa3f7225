// Every sound effect and the background music: effects on a rotation of channels 1 to 31 with a
// guard against quick repeats, music alone on channel 32, and the player's two switches, saved as
// "sound.txt".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/json.hpp"
#include "engine/services.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "setup/config.hpp"

namespace game {

class Documents;
class RandomSource;

class Sounds {
  public:
    static constexpr int kEffectChannels = 31;
    static constexpr int kMusicChannel = 32;
    static constexpr double kRepeatGuardMs = 100;

    // Reads "sound.txt", makes the event sound and loads the game's effects and music list.
    Sounds(eng::Audio& audio, const eng::Clock& clock, eng::Timers& timers,
           eng::Transitions& transitions, eng::Services& services, Documents& documents,
           RandomSource& random, const Config& config);

    // Loads a sound of the set from the resources; a missing file leaves the name without a
    // sound (playing it then writes the console line, nothing more).
    void load(const std::string& name, const std::string& file);
    // Null for a name outside the set or one whose file did not load.
    eng::SoundHandle get(const std::string& name) const;

    void play(const std::string& name, double volume = 1, bool force = false);
    void playFast(const std::string& name, bool force = false);

    std::optional<std::string> getRandomBgMusic();
    void playBgMusic(std::optional<std::string> track = std::nullopt,
                     std::optional<double> volume = std::nullopt);
    void stopBgMusic(std::optional<double> fadeMs = std::nullopt, bool rewind = false);

    void toggleSoundSetting();
    // The track to start when music comes on, the fade time when it goes off.
    void toggleMusicSetting(std::optional<std::string> track = std::nullopt,
                            std::optional<double> fadeMs = std::nullopt);

    bool soundOn() const;
    bool musicOn() const;
    double musicVolumeDefault() const;
    bool musicPlaying() const { return music_ != nullptr; }
    int channelCursor() const { return channel_; }

    eng::Json savedData;                // {soundOn, musicOn}, saved as "sound.txt"
    std::vector<std::string> bg_music;  // music files; empty in this game

  private:
    eng::Audio& audio_;
    const eng::Clock& clock_;
    eng::Timers& timers_;
    eng::Transitions& transitions_;
    eng::Services& services_;
    Documents& documents_;
    RandomSource& random_;
    const Config& config_;
    std::map<std::string, eng::SoundHandle> set_;
    std::map<const eng::Sound*, double> lastStart_;
    int channel_ = 0;
    eng::SoundHandle music_;
    eng::TimerHandle rewindTimer_;

    // The guard and the rotation shared by both kinds of play; false when it must not start.
    bool mayStart(const eng::SoundHandle& sound, bool force);
    void save();
};

}  // namespace game
