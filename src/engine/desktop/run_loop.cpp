// The desktop's frame loop: the game keeps the thread and paces the frames itself.
#include <chrono>

#include "engine/engine.hpp"

namespace eng {

int Engine::run() {
    using namespace std::chrono;
    const auto frame =
        duration_cast<steady_clock::duration>(duration<double, std::milli>(kFrameMs));
    auto next = steady_clock::now();
    while (!quitting_) {
        step();
        if (quitting_) break;
        if (video_->hidden()) {
            // Nothing is drawn; a frame now and then keeps the network and a quit answered, and
            // the clock counts the gap as one frame.
            video_->waitForInput(kHiddenWaitMs);
            next = steady_clock::now();
            continue;
        }
        next += frame;
        auto now = steady_clock::now();
        if (next < now) next = now;  // a late frame is not made up for with a burst
        // Input that comes meanwhile is taken in, and handled by the next frame, on time.
        for (; now < next; now = steady_clock::now())
            video_->waitForInput(duration<double, std::milli>(next - now).count());
    }
    sendExit();
    // The player said to leave: the window goes now, whatever the teardown still has to do.
    video_->hideWindow();
    return 0;
}

}  // namespace eng
