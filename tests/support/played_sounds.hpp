// The sound files a recording audio sink was asked to play, relative to the resources
// ("sounds/..."), so that tests name them as the game's tables do.
#pragma once

#include <string>
#include <vector>

#include "engine/recording_audio.hpp"

namespace testing_support {

// The files played since the call with that mark (the count of calls then).
inline std::vector<std::string> soundsPlayedSince(const eng::RecordingAudio& audio, size_t mark) {
    const std::string resources = std::string(GLIMMERLO_RESOURCE_DIR) + "/";
    std::vector<std::string> files;
    const auto& calls = audio.calls();
    for (size_t i = mark; i < calls.size(); ++i) {
        if (calls[i].what != "play" && calls[i].what != "event") continue;
        std::string file = calls[i].sound;
        if (file.rfind(resources, 0) == 0) file.erase(0, resources.size());
        files.push_back(file);
    }
    return files;
}

}  // namespace testing_support
