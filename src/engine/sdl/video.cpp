/*
 * Reports that there is no SDL video backend and returns null.
 */
#include "engine/video.hpp"

namespace eng {

std::unique_ptr<Video> Video::create(const VideoOptions&, std::string* error) {
    if (error) *error = "the SDL video backend is not built yet";
    return nullptr;
}

}  // namespace eng
