/*
 * Checks and adjusts the game's sound calls before they reach the sink, which does the loading and
 * playing. Sounds are shared handles around the sink's ids, and calls with a null handle or a
 * channel out of range have no effect.
 */
#include "engine/audio.hpp"

#include "engine/console.hpp"

namespace eng {

Audio::Audio(std::unique_ptr<AudioSink> sink, std::string resourceDir)
    : sink_(std::move(sink)), resourceDir_(std::move(resourceDir)) {
    // Channels index the array directly, so it has one slot more than there are channels and slot
    // 0 goes unused.
    for (double& v : volumes_) v = 1;
}

SoundHandle Audio::loadSound(const std::string& path) {
    std::string error;
    int id = 0;
    // Any ".." in the path is refused, which keeps loads inside the resource folder.
    if (path.empty() || path.find("..") != std::string::npos)
        error = "not a resource path";
    else
        id = sink_->load(resourceDir_ + "/" + path, &error);
    if (id <= 0) {
        consoleLine("audio: cannot load " + path + ": " + error);
        return nullptr;
    }
    return std::make_shared<const Sound>(Sound{id, path});
}

bool Audio::play(const SoundHandle& sound, int channel, int loops) {
    if (!sound || !valid(channel)) return false;
    // Anything below -1 also means forever: -5 becomes -1.
    sink_->play(sound->id, channel, loops < -1 ? -1 : loops);
    return true;
}

bool Audio::playEvent(const SoundHandle& sound) {
    if (!sound) return false;
    sink_->playEvent(sound->id);
    return true;
}

void Audio::stop(int channel) {
    if (channel == 0) {
        for (int c = 1; c <= kChannels; ++c) sink_->stop(c);
    } else if (valid(channel)) {
        sink_->stop(channel);
    }
}

void Audio::fadeOut(int channel, double ms) {
    // A negative time becomes 0, and fractions are cut: 250.9 gives 250 ms.
    if (valid(channel)) sink_->fadeOut(channel, ms < 0 ? 0 : static_cast<int>(ms));
}

void Audio::setVolume(int channel, double volume) {
    if (!valid(channel)) return;
    // Kept as asked, so volume() returns this value even where the sink bounds it.
    volumes_[channel] = volume;
    sink_->setVolume(channel, volume);
}

double Audio::volume(int channel) const {
    return valid(channel) ? volumes_[channel] : 0;
}

bool Audio::isPlaying(int channel) const {
    return valid(channel) && sink_->isPlaying(channel);
}

}  // namespace eng
