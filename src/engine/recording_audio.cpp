/*
 * Keeps a list of audio calls stamped with the clock and works out what is playing from an end
 * time per channel. Nothing runs in the background: isPlaying() compares the stored end with the
 * clock, so moving the clock is enough to end a sound.
 */
#include "engine/recording_audio.hpp"

#include <filesystem>

#include "engine/clock.hpp"

namespace eng {

RecordingAudio::RecordingAudio(const Clock& clock, double lengthMs)
    : clock_(clock), lengthMs_(lengthMs) {}

void RecordingAudio::record(Call call) {
    call.atMs = clock_.nowMs();
    calls_.push_back(std::move(call));
}

std::string RecordingAudio::file(int sound) const {
    // Ids start at 1, since load() returns 0 for failure; an unknown id gives an empty name.
    return sound >= 1 && sound <= static_cast<int>(files_.size()) ? files_[sound - 1] : "";
}

std::vector<RecordingAudio::Call> RecordingAudio::callsOf(const std::string& what) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.what == what) out.push_back(c);
    return out;
}

int RecordingAudio::load(const std::string& file, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "no such file";
        return 0;
    }
    // Loading the same file again gives it a second id.
    files_.push_back(file);
    return static_cast<int>(files_.size());
}

void RecordingAudio::play(int sound, int channel, int loops) {
    // Replaces whatever the channel had. With 500 ms per pass, loops of 2 end after 1500 ms.
    endsAt_[channel] = loops < 0 ? -1 : clock_.nowMs() + lengthMs_ * (loops + 1);
    record({"play", file(sound), channel, loops, 0, 0});
}

// Takes no channel, so isPlaying() does not notice it; the 0 in the record is a filler.
void RecordingAudio::playEvent(int sound) {
    record({"event", file(sound), 0, 0, 0, 0});
}

void RecordingAudio::stop(int channel) {
    endsAt_.erase(channel);
    record({"stop", "", channel, 0, 0, 0});
}

void RecordingAudio::fadeOut(int channel, int ms) {
    auto it = endsAt_.find(channel);
    double end = clock_.nowMs() + ms;
    // A fade can only bring the end nearer: with 300 ms left, a fade of 200 cuts it to 200 and one
    // of 1000 leaves it. An endless sound gets an end, and an idle channel stays idle.
    if (it != endsAt_.end() && (it->second < 0 || it->second > end)) it->second = end;
    record({"fade", "", channel, 0, static_cast<double>(ms), 0});
}

void RecordingAudio::setVolume(int channel, double volume) {
    record({"volume", "", channel, 0, volume, 0});
}

bool RecordingAudio::isPlaying(int channel) const {
    auto it = endsAt_.find(channel);
    return it != endsAt_.end() && (it->second < 0 || clock_.nowMs() < it->second);
}

}  // namespace eng
