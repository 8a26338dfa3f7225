// Platform list widgets: a vertical scroll view (clipped, dragged and flung, bouncing at the ends,
// scrolled by code over a time) and a table view built on it (rows of given heights, drawn by a
// callback). The group's origin is the widget's top-left corner. The owner moves them on once per
// frame with update().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display.hpp"

namespace eng {

class Stage;

struct ScrollViewOptions {
    float width = 300, height = 400;
    float scrollHeight = 0;  // 0: the height of the content as placed
    Color backgroundColor{1, 1, 1, 1};
    bool hideBackground = false;
    bool hideScrollBar = false;
    bool isBounceEnabled = true;
    float friction = 0.972f;  // share of the fling speed kept per 1/60 s
    float topPadding = 0, bottomPadding = 0;
};

class ScrollView : public Group {
  public:
    ScrollView(Stage& stage, const ScrollViewOptions& options);
    const char* kind() const override { return "scrollview"; }

    // Children go here, in coordinates from the top-left corner of the scrolled area.
    Group& content() { return *content_; }

    // 0 at the top; positive when the content has moved up.
    float scrollY() const { return offset_; }
    float maxScrollY() const;
    // Clamped to the content; 0 ms jumps at once, otherwise eases out over the time.
    void scrollTo(float offset, double timeMs);
    bool isMoving() const { return dragging_ || animating_ || velocity_ != 0; }

    // A child that decides its touch was a drag hands the rest of the touch over to the list.
    void takeFocus(const TouchEvent& event);

    void update(double dtMs);

    const ScrollViewOptions& options() const { return options_; }

  protected:
    // Hooks for a list built on top: a touch began on the list, moved by a distance from its
    // start, or ended (tap when it never moved far).
    virtual void touchStarted(const TouchEvent&) {}
    virtual void touchMoved(float /*distance*/) {}
    virtual void touchEnded(bool /*tap*/) {}
    void refreshScrollBar();

  private:
    Stage& stage_;
    ScrollViewOptions options_;
    std::shared_ptr<Rect> background_;
    std::shared_ptr<Group> content_;
    std::shared_ptr<Rect> scrollBar_;

    float offset_ = 0;
    double nowMs_ = 0;
    // Drag.
    bool dragging_ = false;
    float dragStartY_ = 0, dragStartOffset_ = 0, dragDistance_ = 0;
    struct Sample {
        float y;
        double ms;
    };
    std::vector<Sample> samples_;
    // Fling, in units per ms.
    float velocity_ = 0;
    // Scroll by code, or the spring back from past an end.
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0;
    double animStartMs_ = 0, animTimeMs_ = 0;

    bool handleTouch(const TouchEvent& event);
    // Wheel notches (positive up) move the list as a drag by a step each would, then it settles.
    bool handleWheel(float notches);
    // Where an offset wanted by a drag or the wheel puts the content: held at the ends, or
    // following past them at half speed when the list bounces.
    float stretched(float wanted) const;
    void beginDrag(const TouchEvent& event, float startY);
    void endDrag();
    void setOffset(float offset);
    void springBack();
    float overshoot() const;  // how far past an end, signed; 0 inside
};

struct TableRowOptions {
    float rowHeight = 40;
    Color rowColorDefault{1, 1, 1, 1};
    Color rowColorOver{0.6f, 0.6f, 0.6f, 1};
    Color lineColor{0.86f, 0.86f, 0.86f, 1};
};

struct TableRow {
    size_t index = 0;  // from 1
    Group* group = nullptr;
    float width = 0, height = 0;
};

struct TableViewOptions : ScrollViewOptions {
    bool noLines = false;
    // Draws a row into its group when it is inserted.
    std::function<void(TableRow&)> onRowRender;
    // A tap on a row (a touch that did not scroll the list); absent: rows ignore taps.
    std::function<void(TableRow&)> onRowTouch;
};

class TableView : public ScrollView {
  public:
    TableView(Stage& stage, TableViewOptions options);
    const char* kind() const override { return "tableview"; }

    void insertRow(const TableRowOptions& row);
    size_t numRows() const { return rows_.size(); }
    Group* rowGroup(size_t index);  // from 1; null outside
    // Scrolls so that the row's top is at the top of the list.
    void scrollToIndex(size_t index, double timeMs);
    void deleteAllRows();

  protected:
    void touchStarted(const TouchEvent& event) override;
    void touchMoved(float distance) override;
    void touchEnded(bool tap) override;

  private:
    struct Row {
        TableRowOptions options;
        std::shared_ptr<Group> group;
        std::shared_ptr<Rect> bg;
        float top = 0;
    };
    TableViewOptions tableOptions_;
    std::vector<Row> rows_;
    float nextTop_ = 0;
    size_t pressed_ = 0;  // the row under a touch that may still be a tap

    void unpress();
};

}  // namespace eng
