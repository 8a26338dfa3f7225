/*
 * Plays effects on rotating channels and music on a channel of its own, under two switches kept in
 * a saved JSON record. An effect passes the switch, the lookup by name and the repeat guard, in
 * that order, before it reaches the audio engine. The handle music_ also serves as the mark that
 * music is on: while it is set, a new request for music changes only the volume. Toggling a switch
 * updates the record, saves it and logs an event.
 */
#include "toolkit/sounds.hpp"

#include "engine/console.hpp"
#include "setup/globals.hpp"
#include "toolkit/documents.hpp"
#include "toolkit/random_source.hpp"

namespace game {

Sounds::Sounds(eng::Audio& audio, const eng::Clock& clock, eng::Timers& timers,
               eng::Transitions& transitions, eng::Services& services, Documents& documents,
               RandomSource& random, const Config& config)
    : audio_(audio),
      clock_(clock),
      timers_(timers),
      transitions_(transitions),
      services_(services),
      documents_(documents),
      random_(random),
      config_(config) {
    savedData = documents_.loadDocument("sound.txt").value_or(eng::Json::object());
    // A document that holds something other than an object is replaced, so the flags below can be
    // set by key.
    if (!savedData.is_object()) savedData = eng::Json::object();
    // The test is whether a value is present, not what it is: a missing flag becomes true, while a
    // saved false stays.
    for (const char* flag : {"soundOn", "musicOn"})
        if (!eng::getBool(savedData, flag)) savedData[flag] = true;
    load("_button_click_fast", "sounds/_button_click.wav");
    for (const SoundFile& sound : appSpecificSounds()) load(sound.name, sound.file);
    bg_music = makeBgMusic();
}

void Sounds::load(const std::string& name, const std::string& file) {
    set_[name] = audio_.loadSound(file);
}

eng::SoundHandle Sounds::get(const std::string& name) const {
    auto it = set_.find(name);
    return it == set_.end() ? nullptr : it->second;
}

bool Sounds::soundOn() const {
    return eng::getBool(savedData, "soundOn").value_or(true);
}
bool Sounds::musicOn() const {
    return eng::getBool(savedData, "musicOn").value_or(true);
}

double Sounds::musicVolumeDefault() const {
    return config_.platform.android ? 0.08 : 0.05;
}

bool Sounds::mayStart(const eng::SoundHandle& sound, bool force) {
    double now = clock_.nowMs();
    auto last = lastStart_.find(sound.get());
    // A refused start does not renew the time. With requests at 0, 60 and 120 ms the second is
    // refused and the third plays; if the refusal counted, steady quick requests would stay
    // silent. A forced start passes but is still recorded.
    if (!force && last != lastStart_.end() && now - last->second <= kRepeatGuardMs) return false;
    lastStart_[sound.get()] = now;
    return true;
}

void Sounds::play(const std::string& name, double volume, bool force) {
    if (!soundOn()) return;
    eng::SoundHandle sound = get(name);
    if (!sound) {
        eng::consoleLine("sounds.play() - sound not found");
        return;
    }
    if (!mayStart(sound, force)) return;
    // The cursor goes from 0 to 1, up to 31, and then 31 % 31 + 1 gives 1 again, so effects never
    // take the music channel.
    channel_ = channel_ % kEffectChannels + 1;
    audio_.setVolume(channel_, volume);
    audio_.play(sound, channel_);
}

void Sounds::playFast(const std::string& name, bool force) {
    if (!soundOn()) return;
    eng::SoundHandle sound = get(name);
    if (!sound) {
        eng::consoleLine("sounds.play() - fast sound not found");
        return;
    }
    // The guard is shared with play, so the same sound started either way counts as a repeat. No
    // channel is taken and the cursor stays put.
    if (mayStart(sound, force)) audio_.playEvent(sound);
}

std::optional<std::string> Sounds::getRandomBgMusic() {
    if (bg_music.empty()) return std::nullopt;
    // The draw is 1..n, so three files give indexes 0 to 2. The empty list must be handled first,
    // because a draw for 0 returns 1 and would index a file that is not there.
    return bg_music[size_t(random_.uniform(int64_t(bg_music.size())) - 1)];
}

void Sounds::playBgMusic(std::optional<std::string> track, std::optional<double> volume) {
    if (!musicOn()) return;
    double v = volume.value_or(musicVolumeDefault());
    if (!track) track = getRandomBgMusic();
    if (!track) return;
    // Set before the test for running music, so a call during playback can still change the
    // volume.
    audio_.setVolume(kMusicChannel, v);
    if (music_) return;
    music_ = audio_.loadSound(*track);
    if (music_) audio_.play(music_, kMusicChannel, -1);
}

void Sounds::stopBgMusic(std::optional<double> fadeMs, bool rewind) {
    if (!music_) return;
    if (!fadeMs) {
        audio_.stop(kMusicChannel);
        music_.reset();
        return;
    }
    if (!rewind) {
        audio_.fadeOut(kMusicChannel, *fadeMs);
        // The handle is dropped at once, so musicPlaying() is false while the fade is still under
        // way.
        music_.reset();
        return;
    }
    // Fade the channel's volume, then stop and drop the music when the fade is over.
    double from = audio_.volume(kMusicChannel);
    transitions_.tween(
        from, 0, [this](double v) { audio_.setVolume(kMusicChannel, v); },
        eng::TransitionOptions(*fadeMs));
    // A timer left from an earlier stop would end the music before the newer fade is over.
    timers_.cancel(rewindTimer_);
    rewindTimer_ = timers_.performWithDelay(*fadeMs, [this](int) {
        audio_.stop(kMusicChannel);
        music_.reset();
    });
}

void Sounds::save() {
    documents_.saveDocument(savedData, "sound.txt");
}

void Sounds::toggleSoundSetting() {
    bool on = !soundOn();
    savedData["soundOn"] = on;
    save();
    services_.logEvent(std::string("Toggled Sound to ") + (on ? "true" : "false"));
}

void Sounds::toggleMusicSetting(std::optional<std::string> track, std::optional<double> fadeMs) {
    bool on = !musicOn();
    // The switch must be written before playBgMusic, which does nothing while the switch is off.
    savedData["musicOn"] = on;
    if (on) {
        playBgMusic(track);
    } else {
        stopBgMusic(fadeMs);
    }
    save();
    services_.logEvent(std::string("Toggled Music to ") + (on ? "true" : "false"));
}

}  // namespace game
