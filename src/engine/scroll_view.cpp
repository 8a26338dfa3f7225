/*
 * Scrolls a clipped group up and down by touch, wheel or timed move, and builds a list of rows on
 * top of that. offset_ is the scroll position, and setOffset() turns it into the content's and the
 * bar's places. A drag sets it directly, while update() moves it for an animation or for the fling
 * left by a drag. Time is nowMs_, the sum of the steps given to update(), so nothing glides unless
 * that is called regularly. TableView follows the same touches through touchStarted(),
 * touchMoved() and touchEnded() to press rows and report taps.
 */
#include "engine/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/easing.hpp"
#include "engine/stage.hpp"

namespace eng {

namespace {
// The friction option is the share of fling speed kept over one frame of this length.
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kVelocityWindowMs = 100;
constexpr double kSpringMs = 400;
constexpr float kTapDistance = 10;
constexpr float kStopSpeed = 0.01f;  // units per ms
// A wheel notch moves the list as a drag of this many units would.
constexpr float kWheelStep = 40;
}  // namespace

ScrollView::ScrollView(Stage& stage, const ScrollViewOptions& options)
    : stage_(stage), options_(options) {
    name = "scrollview";
    setClip(0, 0, options_.width, options_.height);
    background_ = std::make_shared<Rect>(options_.width, options_.height);
    background_->anchorX = background_->anchorY = 0;
    background_->fill = options_.backgroundColor;
    // A hidden background still catches the touches that start between rows.
    if (options_.hideBackground) background_->fill.a = 0;
    background_->isHitTestable = true;
    insert(background_);
    content_ = std::make_shared<Group>();
    content_->name = "content";
    content_->y = options_.topPadding;
    insert(content_);
    scrollBar_ = std::make_shared<Rect>(3, 10);
    scrollBar_->anchorX = 1;
    scrollBar_->anchorY = 0;
    scrollBar_->fill = {0.5f, 0.5f, 0.5f, 0.6f};
    scrollBar_->cornerRadius = 1.5f;
    scrollBar_->isVisible = false;
    insert(scrollBar_);
    onTouch = [this](const TouchEvent& e) { return handleTouch(e); };
    onWheel = [this](float notches) { return handleWheel(notches); };
}

// The largest offset at rest. A positive scrollHeight fixes the content's height; otherwise the
// lowest edge of the children counts. Content of 700 with paddings of 10 and 10 in a view of 400
// gives 320, and content that fits gives 0.
float ScrollView::maxScrollY() const {
    float contentHeight = options_.scrollHeight;
    if (contentHeight <= 0) {
        contentHeight = content_->numChildren() ? std::max(0.0f, content_->localBounds().yMax) : 0;
    }
    float total = contentHeight + options_.topPadding + options_.bottomPadding;
    return std::max(0.0f, total - options_.height);
}

// How far the list is past an end: negative above the top, positive below the bottom, 0 in
// between. With a maximum of 320, an offset of 350 gives 30.
float ScrollView::overshoot() const {
    if (offset_ < 0) return offset_;
    float max = maxScrollY();
    return offset_ > max ? offset_ - max : 0;
}

// Does not limit the offset, because a stretched list is meant to stand past its ends; callers
// limit it where needed.
void ScrollView::setOffset(float offset) {
    offset_ = offset;
    content_->y = options_.topPadding - offset_;
    refreshScrollBar();
}

void ScrollView::refreshScrollBar() {
    float max = maxScrollY();
    scrollBar_->isVisible = !options_.hideScrollBar && max > 0;
    if (!scrollBar_->isVisible) return;
    float h = options_.height;
    // The bar is to the view as the view is to the whole: a view of 400 with 400 more to scroll
    // gives 160000 / 800 = 200. At offset 200 the share is 0.5 and the bar stands at 100. Limiting
    // the share keeps the bar inside the view while the list is stretched, and the return above
    // rules out a max of 0.
    float barHeight = std::max(20.0f, h * h / (h + max));
    float share = std::min(1.0f, std::max(0.0f, offset_ / max));
    scrollBar_->setHeight(barHeight);
    scrollBar_->x = options_.width - 2;
    scrollBar_->y = share * (h - barHeight);
    scrollBar_->toFront();
}

void ScrollView::scrollTo(float offset, double timeMs) {
    velocity_ = 0;
    // Limited to the range as it is now; rows added during the move do not change the target.
    float target = std::min(maxScrollY(), std::max(0.0f, offset));
    // Jumping here also keeps update() from dividing by a time of zero.
    if (timeMs <= 0) {
        animating_ = false;
        setOffset(target);
        return;
    }
    animating_ = true;
    animFrom_ = offset_;
    animTo_ = target;
    animStartMs_ = nowMs_;
    animTimeMs_ = timeMs;
}

void ScrollView::springBack() {
    velocity_ = 0;
    float over = overshoot();
    // Inside the range there is nothing to undo, so callers need not check first.
    if (over == 0) return;
    animating_ = true;
    animFrom_ = offset_;
    animTo_ = offset_ - over;
    animStartMs_ = nowMs_;
    animTimeMs_ = kSpringMs;
}

// Notes the finger's and the list's starting places, from which later moves are measured, so
// rounding does not build up from move to move. The first sample stored here is what endDrag()
// relies on to have at least one.
void ScrollView::beginDrag(const TouchEvent& event, float startY) {
    animating_ = false;
    velocity_ = 0;
    dragging_ = true;
    dragStartY_ = startY;
    dragStartOffset_ = offset_;
    dragDistance_ = std::fabs(event.y - startY);
    samples_.clear();
    samples_.push_back({event.y, nowMs_});
    // With the focus, the rest of the touch comes here even when the finger leaves the view.
    // shared_from_this() needs the view to be owned by a shared_ptr.
    stage_.setFocus(shared_from_this());
}

// Takes over a touch that is already under way. The drag counts from where the touch began, so the
// list catches up with the finger at once, and a distance past the tap limit releases a pressed
// row.
void ScrollView::takeFocus(const TouchEvent& event) {
    beginDrag(event, event.yStart);
    touchMoved(dragDistance_);
    setOffset(dragStartOffset_ + (dragStartY_ - event.y));
}

bool ScrollView::handleTouch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::kBegan:
            beginDrag(event, event.y);
            touchStarted(event);
            return true;
        case TouchPhase::kMoved: {
            // A touch that a child had and let go of arrives here mid-way.
            if (!dragging_) beginDrag(event, event.yStart);
            // The farthest distance is kept, so a finger that moves 12 units away and comes back
            // is still no tap.
            dragDistance_ = std::max(dragDistance_, std::fabs(event.y - dragStartY_));
            touchMoved(dragDistance_);
            setOffset(stretched(dragStartOffset_ + (dragStartY_ - event.y)));
            samples_.push_back({event.y, nowMs_});
            return true;
        }
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            if (!dragging_) return false;
            samples_.push_back({event.y, nowMs_});
            // The fling is settled before touchEnded(), so a row handler that calls scrollTo() has
            // the last word.
            endDrag();
            touchEnded(event.phase == TouchPhase::kEnded && dragDistance_ < kTapDistance);
            return true;
    }
    return false;
}

float ScrollView::stretched(float wanted) const {
    float max = maxScrollY();
    // Past an end the content follows at half speed, or not at all.
    if (wanted < 0) return options_.isBounceEnabled ? wanted / 2 : 0;
    // With a maximum of 320, a wanted offset of 380 gives 350 with bounce and 320 without.
    if (wanted > max) return options_.isBounceEnabled ? max + (wanted - max) / 2 : max;
    return wanted;
}

bool ScrollView::handleWheel(float notches) {
    // The finger holding the list wins over the wheel.
    if (dragging_) return true;
    animating_ = false;
    velocity_ = 0;
    // Past an end, from the end: notches in a row there stretch the list no further.
    const float from = offset_ - overshoot();
    // Positive notches go towards the top: one notch at offset 100 gives 60. At offset 0 it asks
    // for -40, which is stretched to -20 and then springs back.
    setOffset(stretched(from - notches * kWheelStep));
    springBack();
    return true;
}

void ScrollView::endDrag() {
    dragging_ = false;
    if (stage_.focus().get() == this) stage_.setFocus(nullptr);
    if (overshoot() != 0) {
        springBack();
        return;
    }
    // The fling speed from the last tenth of a second of the drag.
    const Sample& last = samples_.back();
    const Sample* first = &samples_.front();
    // Samples are in time order, so the first one within the window is the oldest that counts. A
    // finger moving up from 300 to 250 in 50 ms gives 1 unit per ms, and a positive speed raises
    // the offset. A finger held still for longer than the window leaves only the release sample,
    // so the span is 0 and there is no fling.
    for (const Sample& s : samples_)
        if (last.ms - s.ms <= kVelocityWindowMs) {
            first = &s;
            break;
        }
    double span = last.ms - first->ms;
    velocity_ = span > 0 ? static_cast<float>((first->y - last.y) / span) : 0;
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
}

void ScrollView::update(double dtMs) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dtMs > 0)) return;
    nowMs_ += dtMs;
    if (animating_) {
        double t = std::min(1.0, (nowMs_ - animStartMs_) / animTimeMs_);
        setOffset(static_cast<float>(animFrom_ + (animTo_ - animFrom_) * easing::outQuad(t)));
        if (t >= 1) animating_ = false;
        return;
    }
    if (dragging_ || velocity_ == 0) return;
    setOffset(offset_ + velocity_ * static_cast<float>(dtMs));
    // Raising friction to the number of frames passed makes the slowing independent of the frame
    // rate: 0.9 over two frames' time keeps 0.81.
    float keep = static_cast<float>(std::pow(options_.friction, dtMs / kFrameMs));
    float over = overshoot();
    if (over != 0) {
        if (!options_.isBounceEnabled) {
            // Without bounce the fling stops exactly at the end it ran into.
            setOffset(offset_ - over);
            velocity_ = 0;
            return;
        }
        keep *= 0.6f;  // past an end the fling dies fast, then springs back
    }
    velocity_ *= keep;
    if (std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0;
        // Starts the return if the fling died past an end; elsewhere it changes nothing.
        springBack();
    }
}

// The base class is built before tableOptions_, so it reads the options before they are moved
// from.
TableView::TableView(Stage& stage, TableViewOptions options)
    : ScrollView(stage, options), tableOptions_(std::move(options)) {
    name = "tableview";
}

void TableView::insertRow(const TableRowOptions& options) {
    Row row;
    row.options = options;
    // Each row starts where the heights so far end: after two rows of 40 the third is at 80.
    row.top = nextTop_;
    row.group = std::make_shared<Group>();
    row.group->name = "row" + std::to_string(rows_.size() + 1);
    row.group->y = row.top;
    float width = this->options().width;
    row.bg = std::make_shared<Rect>(width, options.rowHeight);
    row.bg->anchorX = row.bg->anchorY = 0;
    row.bg->fill = options.rowColorDefault;
    row.group->insert(row.bg);
    if (!tableOptions_.noLines) {
        auto line = std::make_shared<Rect>(width, 1);
        line->anchorX = 0;
        // Anchored by its lower edge, the line covers the last unit of its own row and not the
        // first of the next.
        line->anchorY = 1;
        line->y = options.rowHeight;
        line->fill = options.lineColor;
        row.group->insert(line);
    }
    content().insert(row.group);
    nextTop_ += options.rowHeight;
    // Stored before the render handler runs, so rowGroup() already finds the row by the index it
    // is given. Indexes count from 1.
    rows_.push_back(row);
    if (tableOptions_.onRowRender) {
        TableRow info{rows_.size(), row.group.get(), width, options.rowHeight};
        tableOptions_.onRowRender(info);
    }
    // Done after the handler, since what it draws into the row can change the content's height.
    refreshScrollBar();
}

Group* TableView::rowGroup(size_t index) {
    return index >= 1 && index <= rows_.size() ? rows_[index - 1].group.get() : nullptr;
}

void TableView::scrollToIndex(size_t index, double timeMs) {
    if (index < 1 || index > rows_.size()) return;
    // scrollTo() limits the target, so a row near the end may not reach the top of the view.
    scrollTo(rows_[index - 1].top, timeMs);
}

void TableView::deleteAllRows() {
    for (auto& row : rows_) content().remove(*row.group);
    rows_.clear();
    nextTop_ = 0;
    // Row numbers mean nothing once the rows are gone, so the press is dropped before anything can
    // use it.
    pressed_ = 0;
    scrollTo(0, 0);
}

void TableView::touchStarted(const TouchEvent& event) {
    unpress();
    // Converting through the content group takes the scroll offset into account, so the row tops
    // can be compared directly.
    Point p = content().contentToLocal(event.x, event.y);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        // The lower edge is left out so that neighbours do not both match: with rows of 40, a
        // touch at 40 presses the second.
        if (p.y >= row.top && p.y < row.top + row.options.rowHeight) {
            pressed_ = i + 1;
            row.bg->fill = row.options.rowColorOver;
            return;
        }
    }
}

void TableView::touchMoved(float distance) {
    if (distance >= kTapDistance) unpress();
}

void TableView::touchEnded(bool tap) {
    // Read before unpress() clears it. It is 0 if the touch began on no row or has moved too far.
    size_t index = pressed_;
    unpress();
    if (!tap || index == 0 || !tableOptions_.onRowTouch) return;
    Row& row = rows_[index - 1];
    TableRow info{index, row.group.get(), options().width, row.options.rowHeight};
    // Called last, with nothing read from the row afterwards, so the handler may delete the rows.
    tableOptions_.onRowTouch(info);
}

void TableView::unpress() {
    // 0 means no row is pressed; a number past the last row is cleared without touching any
    // colour.
    if (pressed_ == 0 || pressed_ > rows_.size()) {
        pressed_ = 0;
        return;
    }
    Row& row = rows_[pressed_ - 1];
    row.bg->fill = row.options.rowColorDefault;
    pressed_ = 0;
}

}  // namespace eng
