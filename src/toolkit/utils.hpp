// The display helpers screens share: backgrounds and images sized to fit, repeated strips, the
// list widgets and bodies this module moves on every frame, and shuffled orders.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "engine/listeners.hpp"
#include "engine/scroll_view.hpp"
#include "setup/screen.hpp"
#include "toolkit/random_source.hpp"

namespace eng {
class Engine;
}

namespace game {

struct BgColorOptions {
    eng::Color color;
    float alpha = 1;
    float marginX = 0, marginY = 0;
    float cornerRadius = 0;
};

// Moved by its velocity (units per second) for as long as the velocity holds; nothing else of
// physics is needed.
struct Body {
    eng::WeakObject object;
    float vx = 0, vy = 0;
    double sinceMs = 0;  // the object's position is up to date at this time
};

class Utils {
  public:
    Utils(eng::Engine& engine, RandomSource& random, const ScreenMetrics& screen);
    ~Utils();

    // Empties a screen's view.
    void removeAllDisplayObjects(eng::Group& group);
    std::shared_ptr<eng::Rect> addBgColorToGroup(eng::Group& group, const BgColorOptions& options);
    // From the documents; scaled so that its longer side is the size. Null when missing.
    std::shared_ptr<eng::Image> newImageMakeSquare(const std::string& file, float size);
    void scaleToFillScreenPreserveAR(eng::DisplayObject& obj);
    std::shared_ptr<eng::Group> createRepeatingSideScrollerObject(eng::Group* parent,
                                                                  const std::string& file,
                                                                  float width, float height,
                                                                  int count);
    std::shared_ptr<eng::Group> createRepeatingVerticalScrollerObject(eng::Group* parent,
                                                                      const std::string& file,
                                                                      float width, float height,
                                                                      int count);

    // The platform's list widgets, moved on every frame while they live.
    std::shared_ptr<eng::ScrollView> newScrollView(const eng::ScrollViewOptions& options);
    std::shared_ptr<eng::TableView> newTableView(const eng::TableViewOptions& options);

    // A body that this module moves every frame.
    std::shared_ptr<Body> newBody(const eng::ObjectPtr& obj);
    void setLinearVelocity(Body& body, float vx, float vy);
    // Moves the body by (dx, dy) over one frame: a velocity now, none again 1 ms later.
    void translateSafely(const std::shared_ptr<Body>& body, float dx, float dy);

    template <typename T>
    std::vector<T> arrayShuffle(const std::vector<T>& list);

  private:
    eng::Engine& engine_;
    RandomSource& random_;
    const ScreenMetrics& screen_;
    std::vector<std::weak_ptr<Body>> bodies_;
    std::vector<std::weak_ptr<eng::ScrollView>> lists_;
    eng::ListenerId frameListener_ = 0;

    void stepBodies();
    void stepLists(double dtMs);
    void moveBody(Body& body);
    std::shared_ptr<eng::Group> repeatingObject(eng::Group* parent, const std::string& file,
                                                float width, float height, int count,
                                                bool sideways);
};

template <typename T>
std::vector<T> Utils::arrayShuffle(const std::vector<T>& list) {
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < list.size(); ++i) order.push_back({random_.unit(), i});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    for (const auto& o : order) out.push_back(list[o.second]);
    return out;
}

}  // namespace game
