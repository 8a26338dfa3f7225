/*
 * Builds and sizes display objects, and moves bodies and list widgets from one frame listener.
 * Bodies and lists are held weakly: whoever asked for one keeps it alive, and dropping it ends its
 * updates. A body's position is brought up to date both on each frame and before each velocity
 * change, with its own time stamp marking how far it has been moved.
 */
#include "toolkit/utils.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace game {

Utils::Utils(eng::Engine& engine, RandomSource& random, const ScreenMetrics& screen)
    : engine_(engine), random_(random), screen_(screen) {
    frameListener_ = engine_.addFrameListener([this](const eng::FrameEvent& frame) {
        stepBodies();
        stepLists(frame.deltaMs);
    });
}

Utils::~Utils() {
    // The listener captures this, so it must not outlive the object.
    engine_.removeFrameListener(frameListener_);
}

void Utils::removeAllDisplayObjects(eng::Group& group) {
    group.removeAll();
}

std::shared_ptr<eng::Rect> Utils::addBgColorToGroup(eng::Group& group, const BgColorOptions& o) {
    // The bounds are taken before the background goes in, so they cover the content alone. Content
    // from x 10 to 110 with a margin of 5 gets a width of 110 centred at 60. A second call would
    // measure the first background too.
    eng::Bounds b = group.localBounds();
    auto bg = std::make_shared<eng::Rect>(b.width() + 2 * o.marginX, b.height() + 2 * o.marginY);
    bg->name = "_bg";
    bg->x = (b.xMin + b.xMax) / 2;
    bg->y = (b.yMin + b.yMax) / 2;
    bg->fill = o.color;
    bg->alpha = o.alpha;
    bg->cornerRadius = o.cornerRadius;
    // Index 0 puts it behind the content already there.
    group.insert(0, bg);
    return bg;
}

std::shared_ptr<eng::Image> Utils::newImageMakeSquare(const std::string& file, float size) {
    auto image = engine_.video().newImage(file, eng::Area::kDocuments);
    if (!image) return nullptr;
    float longer = std::max(image->width(), image->height());
    // An image of 400 by 200 at size 100 is scaled by 0.25 to 100 by 50. The test avoids dividing
    // by zero.
    if (longer > 0) image->xScale = image->yScale = size / longer;
    return image;
}

void Utils::scaleToFillScreenPreserveAR(eng::DisplayObject& obj) {
    const auto& screen = screen_;
    float w = obj.width(), h = obj.height();
    if (w <= 0 || h <= 0) return;
    // The side that needs the larger scale decides, so the screen is covered and the other side
    // may overhang. On a 320 by 480 screen, a 200 by 200 object is scaled by 2.4 to 480 by 480.
    double scale = screen.screenWidth / screen.screenHeight <= w / h ? screen.screenHeight / h
                                                                     : screen.screenWidth / w;
    obj.xScale = obj.yScale = static_cast<float>(scale);
}

// Lays count copies edge to edge: at a width of 100 they start at 0, 100 and 200. One failed image
// gives null before the parent is touched, so no partial strip appears. A count of 0 gives an
// empty group.
std::shared_ptr<eng::Group> Utils::repeatingObject(eng::Group* parent, const std::string& file,
                                                   float width, float height, int count,
                                                   bool sideways) {
    auto group = std::make_shared<eng::Group>();
    auto& graphics = engine_.video();
    for (int i = 0; i < count; ++i) {
        auto image = graphics.newImage(file, eng::Area::kResources, width, height);
        if (!image) return nullptr;
        // A zero anchor makes x and y the corner of each copy, so whole multiples of its size
        // leave no gap.
        image->anchorX = image->anchorY = 0;
        if (sideways) {
            image->x = static_cast<float>(i) * width;
        } else {
            image->y = static_cast<float>(i) * height;
        }
        group->insert(image);
    }
    if (parent) parent->insert(group);
    return group;
}

std::shared_ptr<eng::Group> Utils::createRepeatingSideScrollerObject(eng::Group* parent,
                                                                     const std::string& file,
                                                                     float width, float height,
                                                                     int count) {
    return repeatingObject(parent, file, width, height, count, true);
}

std::shared_ptr<eng::Group> Utils::createRepeatingVerticalScrollerObject(eng::Group* parent,
                                                                         const std::string& file,
                                                                         float width, float height,
                                                                         int count) {
    return repeatingObject(parent, file, width, height, count, false);
}

std::shared_ptr<eng::ScrollView> Utils::newScrollView(const eng::ScrollViewOptions& options) {
    auto view = std::make_shared<eng::ScrollView>(engine_.stage(), options);
    lists_.push_back(view);
    return view;
}

std::shared_ptr<eng::TableView> Utils::newTableView(const eng::TableViewOptions& options) {
    auto view = std::make_shared<eng::TableView>(engine_.stage(), options);
    lists_.push_back(view);
    return view;
}

void Utils::stepLists(double dtMs) {
    lists_.erase(
        std::remove_if(lists_.begin(), lists_.end(),
                       [](const std::weak_ptr<eng::ScrollView>& v) { return v.expired(); }),
        lists_.end());
    // A list created during an update would grow lists_ and invalidate the loop, so a copy is
    // walked; the new list starts moving on the next frame.
    auto live = lists_;
    for (const auto& weak : live)
        if (auto view = weak.lock()) view->update(dtMs);
}

// The caller must keep the result, since only a weak reference stays here.
std::shared_ptr<Body> Utils::newBody(const eng::ObjectPtr& obj) {
    auto body = std::make_shared<Body>();
    body->object = obj;
    body->sinceMs = engine_.getTimer();
    bodies_.push_back(body);
    return body;
}

// Applies the velocity to the time since the last move: 60 units per second over 50 ms moves 3
// units.
void Utils::moveBody(Body& body) {
    double now = engine_.getTimer();
    auto obj = body.object.lock();
    if (obj) {
        auto seconds = static_cast<float>((now - body.sinceMs) / 1000);
        obj->x += body.vx * seconds;
        obj->y += body.vy * seconds;
    }
    // The time advances even when the object is gone.
    body.sinceMs = now;
}

void Utils::setLinearVelocity(Body& body, float vx, float vy) {
    // Time already passed belongs to the old velocity and is settled first; otherwise the new one
    // would apply to it as well.
    moveBody(body);
    body.vx = vx;
    body.vy = vy;
}

void Utils::translateSafely(const std::shared_ptr<Body>& body, float dx, float dy) {
    if (!body) return;
    // This velocity covers the distance in 1 / kFps seconds and replaces any the body had. The
    // timer's call settles the time that really passed before it sets zero, so the body ends at
    // rest.
    setLinearVelocity(*body, dx * kFps, dy * kFps);
    std::weak_ptr<Body> weak = body;
    engine_.timers().performWithDelay(1, [this, weak](int) {
        if (auto b = weak.lock()) setLinearVelocity(*b, 0, 0);
    });
}

// Velocity changes between frames have already moved their bodies, so this adds only the time
// since then.
void Utils::stepBodies() {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [](const std::weak_ptr<Body>& b) { return b.expired(); }),
                  bodies_.end());
    auto live = bodies_;
    for (const auto& weak : live)
        if (auto body = weak.lock()) moveBody(*body);
}

}  // namespace game
