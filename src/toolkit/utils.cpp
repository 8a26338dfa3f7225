#include "toolkit/utils.hpp"

#include "engine/engine.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// An object's identity as a prefix of a name in a scope.
std::string identity(const void* obj) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", obj);
    return buf;
}

}  // namespace

Utils::Utils(eng::Engine& engine, RandomSource& random, const Fonts& fonts, Sounds& sounds,
             const ScreenMetrics& screen)
    : engine_(engine), random_(random), fonts_(fonts), sounds_(sounds), screen_(screen) {
    frameListener_ = engine_.addFrameListener([this](const eng::FrameEvent& frame) {
        stepBodies();
        stepLists(frame.deltaMs);
    });
}

Utils::~Utils() {
    engine_.removeFrameListener(frameListener_);
}

void Utils::removeAllDisplayObjects(eng::Group& group) {
    group.removeAll();
}

PulseFields& Utils::pulseFields(const eng::ObjectPtr& obj) {
    for (auto it = pulses_.begin(); it != pulses_.end();)
        it = it->second.first.expired() ? pulses_.erase(it) : std::next(it);
    auto& entry = pulses_[obj.get()];
    if (entry.first.expired()) entry = {obj, PulseFields{}};
    return entry.second;
}

eng::TransitionHandle Utils::pulseStep(const eng::ObjectPtr& obj, const eng::TweenProps& props,
                                       eng::TransitionOptions t, PulseStart next) {
    std::weak_ptr<eng::DisplayObject> weak = obj;
    t.onComplete = [this, weak, next] { (this->*next)(weak.lock()); };
    return engine_.transitions().to(obj, props, t);
}

PulseFields& Utils::restingFields(const eng::ObjectPtr& obj) {
    PulseFields& f = pulseFields(obj);
    if (!f.origX) f.origX = obj->x;
    if (!f.origY) f.origY = obj->y;
    if (!f.origRotation) f.origRotation = obj->rotation;
    return f;
}

void Utils::pulseToBigger(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = pulseFields(obj);
    auto props =
        eng::TweenProps().setScale(f.scaleBigger).setAlpha(f.alphaBigger.value_or(obj->alpha));
    f.pulse = pulseStep(obj, props, eng::TransitionOptions(f.pulseTimeBigger, f.delayBigger),
                        &Utils::pulseToSmaller);
}

void Utils::pulseToSmaller(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = pulseFields(obj);
    auto props =
        eng::TweenProps().setScale(f.scaleSmaller).setAlpha(f.alphaSmaller.value_or(obj->alpha));
    f.pulse = pulseStep(obj, props, eng::TransitionOptions(f.pulseTimeSmaller, f.delaySmaller),
                        &Utils::pulseToBigger);
}

void Utils::pulseMove1(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setX(*f.origX + f.xDiff1).setY(*f.origY + f.yDiff1);
    f.pulseMove =
        pulseStep(obj, props, eng::TransitionOptions(f.pulseTime1, f.delay1), &Utils::pulseMove2);
}

void Utils::pulseMove2(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setX(*f.origX + f.xDiff2).setY(*f.origY + f.yDiff2);
    f.pulseMove =
        pulseStep(obj, props, eng::TransitionOptions(f.pulseTime2, f.delay2), &Utils::pulseMove1);
}

void Utils::pulseRot1(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setRotation(*f.origRotation + f.rotDiff1);
    f.pulseRot = pulseStep(obj, props, eng::TransitionOptions(f.pulseTime1, f.delay1, f.easing),
                           &Utils::pulseRot2);
}

void Utils::pulseRot2(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setRotation(*f.origRotation + f.rotDiff2);
    f.pulseRot = pulseStep(obj, props, eng::TransitionOptions(f.pulseTime2, f.delay2, f.easing),
                           &Utils::pulseRot1);
}

void Utils::stopPulses(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = pulseFields(obj);
    auto& transitions = engine_.transitions();
    transitions.cancel(f.pulse);
    transitions.cancel(f.pulseMove);
    transitions.cancel(f.pulseRot);
}

void Utils::pop(eng::Scope& scope, const eng::ObjectPtr& obj, double timeMs, float scale) {
    if (!obj) return;
    auto& transitions = engine_.transitions();
    std::string id = identity(obj.get());
    scope.stash(id + "popbigger", transitions.to(obj, eng::TweenProps().setScale(scale),
                                                 eng::TransitionOptions(timeMs)));
    scope.stash(id + "popreturn", transitions.to(obj, eng::TweenProps().setScale(1),
                                                 eng::TransitionOptions(timeMs, timeMs)));
}

void Utils::shakeGroup(const eng::ObjectPtr& obj, float amount) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    float x = obj->x, y = obj->y;
    auto& transitions = engine_.transitions();
    transitions.to(obj, eng::TweenProps().setX(x + amount).setY(y + amount),
                   eng::TransitionOptions(50));
    transitions.to(obj, eng::TweenProps().setX(x - amount).setY(y - amount),
                   eng::TransitionOptions(50, 50));
    transitions.to(obj, eng::TweenProps().setX(*f.origX).setY(*f.origY),
                   eng::TransitionOptions(50, 101));
}

void Utils::animatedValueChange(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                                double from, double to, int steps, double totalMs,
                                std::function<std::string(double)> formatter) {
    if (!text || !formatter) return;
    text->setText(formatter(from));
    if (steps < 1) {
        text->setText(formatter(to));
        return;
    }
    auto value = std::make_shared<double>(from);
    std::weak_ptr<eng::Text> weak = text;
    double step = (to - from) / steps;
    scope.stash("utils.animatedValueChange" + identity(text.get()),
                engine_.timers().performWithDelay(
                    totalMs / steps,
                    [weak, value, step, steps, to, formatter](int count) {
                        auto t = weak.lock();
                        if (!t) return;
                        *value += step;
                        t->setText(formatter(count >= steps ? to : *value));
                    },
                    steps));
}

double Utils::typeOutTextObject(eng::Scope& scope, const std::shared_ptr<eng::Text>& text,
                                double delayMs, double intervalMs, bool withSound,
                                std::function<void()> onComplete) {
    if (!text) return 0;
    auto& timers = engine_.timers();
    TypeOut& state = typeOuts_[text.get()];
    bool earlierRunning =
        !state.object.expired() && (timers.isPending(state.start) || timers.isPending(state.tick));
    timers.cancel(state.start);
    timers.cancel(state.tick);
    // A type-out cut short still knows the whole text; the object shows only part of it.
    std::string full = earlierRunning ? state.fullText : text->text();
    state.object = text;
    state.fullText = full;
    float fullWidth = text->width();
    if (earlierRunning) {
        text->setText(full);
        fullWidth = text->width();
    }
    float x = text->x;
    text->setText("");
    text->isVisible = false;
    size_t count = full.size();
    std::weak_ptr<eng::Text> weak = text;
    const eng::DisplayObject* key = text.get();
    state.start = timers.performWithDelay(delayMs, [=, &scope](int) {
        auto t = weak.lock();
        if (!t) return;
        t->isVisible = true;
        if (count == 0) {
            if (onComplete) onComplete();
            return;
        }
        auto tick = [=](int n) {
            auto t2 = weak.lock();
            if (!t2 || !t2->parent()) return;
            if (withSound && n % 2 == 0) sounds_.play("click2", 0.1);
            t2->setText(full.substr(0, static_cast<size_t>(n)));
            if (t2->anchorX == 0.5f) t2->x = x - (fullWidth - t2->width()) / 2;
            if (static_cast<size_t>(n) == count && onComplete) onComplete();
        };
        typeOuts_[key].tick =
            engine_.timers().performWithDelay(intervalMs, tick, static_cast<int>(count));
        scope.stash("typeout2/" + full, typeOuts_[key].tick);
    });
    scope.stash("typeout/" + full, state.start);
    return typeOutDuration(intervalMs, count);
}

void WrappedText::setTextColor(const eng::Color& color) {
    for (const auto& child : children()) child->setFillColor(color);
}

std::shared_ptr<WrappedText> Utils::newTextWithWrap(eng::Group* parent, const std::string& text,
                                                    float maxWidth, int fontNum, float fontSize,
                                                    float lineHeight, const eng::Color& color,
                                                    bool embossed, float anchorX) {
    auto& graphics = engine_.video();
    eng::TextStyle style;
    style.font = Fonts::fontFile(fontNum);
    style.size = fontSize;
    auto group = std::make_shared<WrappedText>();
    auto measure = [&](const std::string& line) { return graphics.measureText(style, line).width; };
    std::vector<std::string> lines = wrapLines(text, maxWidth, measure);
    float offset = fonts_.ttfFontOffset(fontNum) * fontSize;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = graphics.newText(style, lines[i]);
        line->color = color;
        if (embossed) {
            line->embossed = true;
            line->highlight = {0, 0, 0, 200.0f / 255};
            line->shadow = {0, 0, 0, 0};
        }
        line->anchorX = anchorX;
        line->x = 0;
        line->y = static_cast<float>(i) * lineHeight + offset;
        group->insert(line);
    }
    if (parent) parent->insert(group);
    return group;
}

std::shared_ptr<eng::Rect> Utils::addBgColorToGroup(eng::Group& group, const BgColorOptions& o) {
    eng::Bounds b = group.localBounds();
    auto bg = std::make_shared<eng::Rect>(b.width() + 2 * o.marginX, b.height() + 2 * o.marginY);
    bg->name = "_bg";
    bg->x = (b.xMin + b.xMax) / 2;
    bg->y = (b.yMin + b.yMax) / 2;
    bg->fill = o.color;
    bg->alpha = o.alpha;
    bg->cornerRadius = o.cornerRadius;
    group.insert(0, bg);
    return bg;
}

std::shared_ptr<eng::Image> Utils::newImageMakeSquare(const std::string& file, float size) {
    auto image = engine_.video().newImage(file, eng::Area::Documents);
    if (!image) return nullptr;
    float longer = std::max(image->width(), image->height());
    if (longer > 0) image->xScale = image->yScale = size / longer;
    return image;
}

void Utils::scaleToFillScreenPreserveAR(eng::DisplayObject& obj) {
    const auto& screen = screen_;
    float w = obj.width(), h = obj.height();
    if (w <= 0 || h <= 0) return;
    double scale = screen.screenWidth / screen.screenHeight <= w / h ? screen.screenHeight / h
                                                                     : screen.screenWidth / w;
    obj.xScale = obj.yScale = static_cast<float>(scale);
}

std::shared_ptr<eng::Group> Utils::repeatingObject(eng::Group* parent, const std::string& file,
                                                   float width, float height, int count,
                                                   bool sideways) {
    auto group = std::make_shared<eng::Group>();
    auto& graphics = engine_.video();
    for (int i = 0; i < count; ++i) {
        auto image = graphics.newImage(file, eng::Area::Resources, width, height);
        if (!image) return nullptr;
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
    auto live = lists_;
    for (const auto& weak : live)
        if (auto view = weak.lock()) view->update(dtMs);
}

std::shared_ptr<Body> Utils::newBody(const eng::ObjectPtr& obj) {
    auto body = std::make_shared<Body>();
    body->object = obj;
    body->sinceMs = engine_.getTimer();
    bodies_.push_back(body);
    return body;
}

void Utils::moveBody(Body& body) {
    double now = engine_.getTimer();
    auto obj = body.object.lock();
    if (obj) {
        auto seconds = static_cast<float>((now - body.sinceMs) / 1000);
        obj->x += body.vx * seconds;
        obj->y += body.vy * seconds;
    }
    body.sinceMs = now;
}

void Utils::setLinearVelocity(Body& body, float vx, float vy) {
    moveBody(body);
    body.vx = vx;
    body.vy = vy;
}

void Utils::translateSafely(const std::shared_ptr<Body>& body, float dx, float dy) {
    if (!body) return;
    setLinearVelocity(*body, dx * FPS, dy * FPS);
    std::weak_ptr<Body> weak = body;
    engine_.timers().performWithDelay(1, [this, weak](int) {
        if (auto b = weak.lock()) setLinearVelocity(*b, 0, 0);
    });
}

void Utils::stepBodies() {
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [](const std::weak_ptr<Body>& b) { return b.expired(); }),
                  bodies_.end());
    auto live = bodies_;
    for (const auto& weak : live)
        if (auto body = weak.lock()) moveBody(*body);
}

double Utils::round(double value, std::optional<int> decimals) {
    if (!decimals) return std::floor(value + 0.5);
    double mult = std::pow(10.0, *decimals);
    return std::floor(value * mult + 0.5) / mult;
}

namespace {
std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed notation, never the exponent form, with that many digits after the point.
std::string fixedText(double value, int precision) {
    int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), "%.*f", precision, value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Rounding past what a double can hold changes nothing; it would only overflow.
double roundedAt(double value, int decimals) {
    double rounded = Utils::round(value, decimals);
    return std::isfinite(rounded) ? rounded : value;
}

// The digits a double carries: 14 significant ones counted from the fraction's first.
constexpr int kSignificantDigits = 14;
}  // namespace

std::string Utils::format_num(double amount, int decimals, const std::string& prefix,
                              const std::string& negPrefix) {
    double whole = std::trunc(std::fabs(roundedAt(amount, decimals)));
    double fraction = roundedAt(std::fabs(amount) - whole, decimals);
    std::string text = groupThousands(fixedText(whole, 0));
    if (decimals > 0) {
        std::string digits;
        if (fraction > 0) {
            int first = -static_cast<int>(std::floor(std::log10(fraction)));
            std::string fixed =
                fixedText(fraction, std::min(decimals, first + kSignificantDigits - 1));
            digits = fixed.substr(fixed.find('.') + 1);
        }
        digits.resize(static_cast<size_t>(decimals), '0');
        text += "." + digits;
    }
    text = prefix + text;
    if (amount < 0) text = negPrefix == "()" ? "(" + text + ")" : negPrefix + text;
    return text;
}

double Utils::powRetainingSign(double x, double p) {
    double magnitude = std::pow(std::fabs(x), p);
    return x < 0 ? -magnitude : magnitude;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

std::optional<Point> Utils::intersection(Point p1, Point p2, Point p3, Point p4) {
    double d = (p2.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p2.x - p1.x);
    if (d == 0) return std::nullopt;
    double u = ((p2.y - p1.y) * (p3.x - p1.x) - (p3.y - p1.y) * (p2.x - p1.x)) / d;
    double t = ((p3.y - p1.y) * (p3.x - p4.x) - (p3.y - p4.y) * (p3.x - p1.x)) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return Point{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
}

bool Utils::intersectRect(std::optional<double> left1, double right1, double top1, double bottom1,
                          std::optional<double> left2, double right2, double top2, double bottom2) {
    if (!left1 || !left2) return false;
    return !(*left1 > right2 || right1 < *left2 || top1 > bottom2 || bottom1 < top2);
}

bool Utils::intersectCircle(double x1, double y1, double r1, double x2, double y2, double r2) {
    return distance(x1, y1, x2, y2) < r1 + r2;
}

bool Utils::lineIntersectsCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                                 double r) {
    double length = distance(x1, y1, x2, y2);
    // Two equal points give no line; measure from the point itself.
    if (length == 0) return distance(x1, y1, cx, cy) < r;
    double dist = std::fabs((x2 - x1) * (cy - y1) - (cx - x1) * (y2 - y1)) / length;
    return dist < r;
}

bool Utils::lineIntersectsCircle2(double x1, double y1, double x2, double y2, double cx, double cy,
                                  double r) {
    if (!intersectRect(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
                       cx - r, cx + r, cy - r, cy + r))
        return false;
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        if (distance(x1 + t * (x2 - x1), y1 + t * (y2 - y1), cx, cy) <= r) return true;
    }
    return false;
}

std::vector<std::string> Utils::wrapLines(const std::string& text, float maxWidth,
                                          const std::function<float(const std::string&)>& width) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    if (words.empty()) return {""};
    std::vector<std::string> lines;
    size_t first = 0;
    while (first < words.size()) {
        size_t last = words.size() - 1;
        std::string line;
        for (;;) {
            line = words[first];
            for (size_t i = first + 1; i <= last; ++i) line += " " + words[i];
            if (last == first || width(line) <= maxWidth) break;
            --last;
        }
        lines.push_back(line);
        first = last + 1;
    }
    return lines;
}

double Utils::typeOutDuration(double intervalMs, size_t characters) {
    double factor = 1.2;
    if (intervalMs == 25) factor = 1.3;
    if (intervalMs == 30) factor = 1.15;
    if (intervalMs == 33) factor = 1.5;
    return intervalMs * static_cast<double>(characters) * factor;
}

}  // namespace game
