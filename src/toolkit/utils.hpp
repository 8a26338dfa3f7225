// Drawing and animation helpers that screens share, plus number formatting and geometry tests.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/listeners.hpp"
#include "engine/scope.hpp"
#include "engine/scroll_view.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "startup/screen.hpp"
#include "toolkit/random_source.hpp"

namespace eng {
class Engine;
}

namespace game {

class Fonts;
class Sounds;

struct Point {
    double x = 0, y = 0;
};

// The settings of an object's endless pulses, and the pulse transitions running on it.
struct PulseFields {
    double pulseTimeBigger = 300, delayBigger = 0;
    float scaleBigger = 1.2f;
    std::optional<float> alphaBigger;  // absent: the opacity at the time
    double pulseTimeSmaller = 500, delaySmaller = 0;
    float scaleSmaller = 0.95f;
    std::optional<float> alphaSmaller;
    double pulseTime1 = 250, pulseTime2 = 250, delay1 = 0, delay2 = 0;
    float xDiff1 = 0, yDiff1 = 0, xDiff2 = 0, yDiff2 = 0;
    float rotDiff1 = 0, rotDiff2 = 0;
    eng::Easing easing = eng::easing::linear;
    // The rest position; set by the caller (movement pulses take the position at their first
    // start when it is absent, as shakeGroup does).
    std::optional<float> origX, origY, origRotation;
    eng::TransitionHandle pulse, pulseMove, pulseRot;
};

// A group of word-wrapped lines that can be recoloured together.
class WrappedText : public eng::Group {
  public:
    void setTextColor(const eng::Color& color);
};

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
    Utils(eng::Engine& engine, RandomSource& random, const Fonts& fonts, Sounds& sounds,
          const ScreenMetrics& screen);
    ~Utils();

    // Screen life: what a screen starts is cancelled through its scope.
    void removeAllDisplayObjects(eng::Group& group);

    // Endless pulses, tuned by the object's fields; absent objects are ignored.
    PulseFields& pulseFields(const eng::ObjectPtr& obj);
    void pulseToBigger(const eng::ObjectPtr& obj);
    void pulseToSmaller(const eng::ObjectPtr& obj);
    void pulseMove1(const eng::ObjectPtr& obj);
    void pulseMove2(const eng::ObjectPtr& obj);
    void pulseRot1(const eng::ObjectPtr& obj);
    void pulseRot2(const eng::ObjectPtr& obj);
    void stopPulses(const eng::ObjectPtr& obj);

    // One-off animations; those that take a scope run in it, under names of their own.
    void pop(eng::Scope& scope, const eng::ObjectPtr& obj, double timeMs = 200, float scale = 1.2f);
    void shakeGroup(const eng::ObjectPtr& obj, float amount = 10);
    void animatedValueChange(eng::Scope& scope, const std::shared_ptr<eng::Text>& text, double from,
                             double to, int steps, double totalMs,
                             std::function<std::string(double)> formatter);
    // Returns the expected duration in ms.
    double typeOutTextObject(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                             double delayMs, double intervalMs, bool withSound,
                             std::function<void()> onComplete = nullptr);

    // Texts and images.
    std::shared_ptr<WrappedText> newTextWithWrap(eng::Group* parent, const std::string& text,
                                                 float maxWidth, int fontNum, float fontSize,
                                                 float lineHeight, const eng::Color& color,
                                                 bool embossed, float anchorX = 0.5f);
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
    std::vector<T> array_shuffle(const std::vector<T>& list);

    // Numbers and geometry.
    // Half up: floor(value * 10^decimals + 0.5) / 10^decimals, in plain double arithmetic, so
    // 1.005 to two places gives 1 (1.005 * 100 is just below 100.5).
    static double round(double value, std::optional<int> decimals = std::nullopt);
    // 1234567.891 -> "1,234,567.89"; a negative prefix of "()" wraps negatives in parentheses.
    static std::string format_num(double amount, int decimals = 2, const std::string& prefix = "",
                                  const std::string& negPrefix = "-");
    static double bigger(double a, double b) { return a > b ? a : b; }
    static double powRetainingSign(double x, double p);
    static double distance(double x1, double y1, double x2, double y2);
    // The crossing point of segments p1-p2 and p3-p4; nothing for parallel segments or when the
    // lines cross outside either segment.
    static std::optional<Point> intersection(Point p1, Point p2, Point p3, Point p4);
    // Overlapping or touching rectangles; false when either left edge is absent.
    static bool intersectRect(std::optional<double> left1, double right1, double top1,
                              double bottom1, std::optional<double> left2, double right2,
                              double top2, double bottom2);
    static bool intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2);
    // The infinite line through the two points.
    static bool lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx,
                                     double cy, double r);
    // The segment, sampled at its ends, midpoint and quarter points.
    static bool lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx,
                                      double cy, double r);
    // The lines of a word-wrapped text: each line tries all remaining words and drops the last
    // until it fits (a single word too wide stands alone). No words give one empty line.
    static std::vector<std::string> wrapLines(
        const std::string& text, float maxWidth,
        const std::function<float(const std::string&)>& width);
    // How long a type-out takes, with the slack each interval needs in practice.
    static double typeOutDuration(double intervalMs, size_t characters);

  private:
    eng::Engine& engine_;
    RandomSource& random_;
    const Fonts& fonts_;
    Sounds& sounds_;
    const ScreenMetrics& screen_;
    std::map<const eng::DisplayObject*, std::pair<eng::WeakObject, PulseFields>> pulses_;
    struct TypeOut {
        eng::WeakObject object;
        std::string fullText;
        eng::TimerHandle start, tick;
    };
    std::map<const eng::DisplayObject*, TypeOut> typeOuts_;
    std::vector<std::weak_ptr<Body>> bodies_;
    std::vector<std::weak_ptr<eng::ScrollView>> lists_;
    eng::ListenerId frameListener_ = 0;

    using PulseStart = void (Utils::*)(const eng::ObjectPtr&);
    // One half of an endless pulse: the transition, which starts the other half when it ends.
    eng::TransitionHandle pulseStep(const eng::ObjectPtr& obj, const eng::TweenProps& props,
                                    eng::TransitionOptions t, PulseStart next);
    // The fields, with the rest position taken from the object where the caller set none.
    PulseFields& restingFields(const eng::ObjectPtr& obj);
    void stepBodies();
    void stepLists(double dtMs);
    void moveBody(Body& body);
    std::shared_ptr<eng::Group> repeatingObject(eng::Group* parent, const std::string& file,
                                                float width, float height, int count,
                                                bool sideways);
};

template <typename T>
std::vector<T> Utils::array_shuffle(const std::vector<T>& list) {
    std::vector<std::pair<double, size_t>> order;
    for (size_t i = 0; i < list.size(); ++i) order.push_back({random_.unit(), i});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    for (const auto& o : order) out.push_back(list[o.second]);
    return out;
}

}  // namespace game
