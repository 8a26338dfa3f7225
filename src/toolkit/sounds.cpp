#include "toolkit/sounds.hpp"

#include "app.hpp"
#include "engine/console.hpp"
#include "startup/globals.hpp"
#include "state/saver.hpp"

namespace game {

Sounds::Sounds(App& app) : app_(app) {
    savedData = app_.saver->Load("sound.txt").value_or(eng::Json::object());
    if (!savedData.is_object()) savedData = eng::Json::object();
    for (const char* flag : {"soundOn", "musicOn"})
        if (!eng::getBool(savedData, flag)) savedData[flag] = true;
    load("_button_click_fast", "sounds/_button_click.wav");
    makeAppSpecificSounds(*this);
    bg_music = makeBgMusic();
}

void Sounds::load(const std::string& name, const std::string& file) {
    set_[name] = app_.engine().audio().loadSound(file);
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
    return app_.config.platform.android ? 0.08 : 0.05;
}

bool Sounds::mayStart(const eng::SoundHandle& sound, bool force) {
    double now = app_.engine().clock().nowMs();
    auto last = lastStart_.find(sound.get());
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
    channel_ = channel_ % kEffectChannels + 1;
    auto& audio = app_.engine().audio();
    audio.setVolume(channel_, volume);
    audio.play(sound, channel_);
}

void Sounds::playFast(const std::string& name, bool force) {
    if (!soundOn()) return;
    eng::SoundHandle sound = get(name);
    if (!sound) {
        eng::consoleLine("sounds.play() - fast sound not found");
        return;
    }
    if (mayStart(sound, force)) app_.engine().audio().playEvent(sound);
}

std::optional<std::string> Sounds::getRandomBgMusic() {
    if (bg_music.empty()) return std::nullopt;
    return bg_music[size_t(app_.random().uniform(int64_t(bg_music.size())) - 1)];
}

void Sounds::playBgMusic(std::optional<std::string> track, std::optional<double> volume) {
    if (!musicOn()) return;
    double v = volume.value_or(musicVolumeDefault());
    if (!track) track = getRandomBgMusic();
    if (!track) return;
    auto& audio = app_.engine().audio();
    audio.setVolume(kMusicChannel, v);
    if (music_) return;
    music_ = audio.loadSound(*track);
    if (music_) audio.play(music_, kMusicChannel, -1);
}

void Sounds::stopBgMusic(std::optional<double> fadeMs, bool rewind) {
    if (!music_) return;
    auto& engine = app_.engine();
    if (!fadeMs) {
        engine.audio().stop(kMusicChannel);
        music_.reset();
        return;
    }
    if (!rewind) {
        engine.audio().fadeOut(kMusicChannel, *fadeMs);
        music_.reset();
        return;
    }
    // Fade the channel's volume, then stop and drop the music when the fade is over.
    double from = engine.audio().volume(kMusicChannel);
    engine.transitions().tween(
        from, 0, [&engine](double v) { engine.audio().setVolume(kMusicChannel, v); },
        eng::TransitionOptions(*fadeMs));
    engine.timers().cancel(rewindTimer_);
    rewindTimer_ = engine.timers().performWithDelay(*fadeMs, [this](int) {
        app_.engine().audio().stop(kMusicChannel);
        music_.reset();
    });
}

void Sounds::save() {
    app_.saver->Save(savedData, "sound.txt");
}

void Sounds::toggleSoundSetting() {
    bool on = !soundOn();
    savedData["soundOn"] = on;
    save();
    app_.engine().services().logEvent(std::string("Toggled Sound to ") + (on ? "true" : "false"));
}

void Sounds::toggleMusicSetting(std::optional<std::string> track, std::optional<double> fadeMs) {
    bool on = !musicOn();
    savedData["musicOn"] = on;
    if (on) {
        playBgMusic(track);
    } else {
        stopBgMusic(fadeMs);
    }
    save();
    app_.engine().services().logEvent(std::string("Toggled Music to ") + (on ? "true" : "false"));
}

}  // namespace game
