// A headless video for tests that draw without a whole engine; the test fails when none can be
// made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/video.hpp"

namespace testing_support {

// scale pixels a unit; a screen of w x h pixels, or 320 x 480 units when they are 0; large
// pictures kept at their drawn size in `kept` (none when empty).
inline std::unique_ptr<eng::Video> headlessVideo(
    float scale = 2, const std::string& resources = GLIMMERLO_RESOURCE_DIR,
    const std::string& documents = "", int w = 0, int h = 0, const std::string& kept = "") {
    eng::VideoOptions options;
    options.headless = true;
    options.headlessScale = scale;
    options.headlessWidth = w;
    options.headlessHeight = h;
    options.resourceDir = resources;
    options.documentsDir = documents;
    options.temporaryDir = kept;
    std::string error;
    auto video = eng::Video::create(options, &error);
    EXPECT_TRUE(video) << error;
    return video;
}

}  // namespace testing_support
