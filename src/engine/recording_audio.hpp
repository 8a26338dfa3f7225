// An AudioSink for tests: plays nothing, records every call with the engine time. A sound counts as
// playing for lengthMs per pass (loops + 1 passes, forever for -1), or until stopped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio.hpp"

namespace eng {

class Clock;

class RecordingAudio : public AudioSink {
  public:
    struct Call {
        std::string what;   // "play", "event", "stop", "fade", "volume"
        std::string sound;  // the file, for play and event
        int channel = 0;
        int loops = 0;
        double volume = 0;  // "volume"; "fade": the fade time in ms
        double atMs = 0;
    };

    explicit RecordingAudio(const Clock& clock, double lengthMs = 500);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& what) const;

    int load(const std::string& file, std::string* error) override;
    void play(int sound, int channel, int loops) override;
    void playEvent(int sound) override;
    void stop(int channel) override;
    void fadeOut(int channel, int ms) override;
    void setVolume(int channel, double volume) override;
    bool isPlaying(int channel) const override;

  private:
    const Clock& clock_;
    double lengthMs_;
    std::vector<std::string> files_;  // by sound id - 1
    std::map<int, double> endsAt_;    // channel -> end of play (ms), < 0: forever
    std::vector<Call> calls_;

    void record(Call call);
    std::string file(int sound) const;
};

}  // namespace eng
