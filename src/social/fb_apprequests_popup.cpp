/*
 * Fetches the player's Facebook requests from the game server and lists them in a popup where each
 * can be answered. getAppRequests posts the query; onAnswer keeps the usable records in
 * apprequestsTable_ and calls open() when there are some. The table view then calls drawRow for
 * its rows, and a row's button leads to send() for an ask or accept() for a gift. popupGroup_ is
 * set while the popup is open and holds off further fetches until it is closed or popped.
 */
#include "social/fb_apprequests_popup.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/http.hpp"
#include "engine/scroll_view.hpp"
#include "setup/screen.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace game {

namespace {

// Five units larger than the table, which leaves a rim of 2.5 on each side.
constexpr float kBoxSize = 305;
constexpr float kTableSize = 300;
constexpr float kPictureSize = 50;
constexpr float kTextSize = 16;
constexpr float kIconHeight = 18;
constexpr float kMargin = 8;

bool has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

std::string textOf(const eng::Json& record, const char* key) {
    return eng::getString(record, key).value_or("");
}

// Gives a shared empty object when the sender is missing or not an object, so callers can read
// fields without a test. Otherwise the reference points into the request and lasts only as long as
// it does.
const eng::Json& sender(const eng::Json& request) {
    static const eng::Json kNobody = eng::Json::object();
    const eng::Json* from = eng::getField(request, "from");
    return from && from->is_object() ? *from : kNobody;
}

std::string senderId(const eng::Json& request) {
    return textOf(sender(request), "id");
}

// A request the popup can show and answer: a record from a sender with an id.
bool usable(const eng::Json& request) {
    return request.is_object() && !senderId(request).empty();
}

std::string capitalised(std::string word) {
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

}  // namespace

// Looks for words anywhere in the text. "send.coins", the form send() writes, is a gift of coins;
// "fake.hint" is a made-up ask for a hint; a text with none of the words is a real ask for a life
// from a sender who has the game.
RequestClass classifyRequest(const std::string& data) {
    RequestClass c;
    c.kind = has(data, "send") ? RequestKind::kGift : RequestKind::kAsk;
    // The last word found wins.
    c.item = "life";
    // The order of these tests decides, not the order in the text: "coins.ticket" still gives
    // coins.
    if (has(data, "ticket")) c.item = "ticket";
    if (has(data, "hint")) c.item = "hint";
    if (has(data, "coins")) c.item = "coins";
    c.madeUp = has(data, "fake");
    c.senderHasGame = !has(data, "not_installed");
    return c;
}

// The row number picks the wording of a made-up ask, so it stays the same each time the row is
// drawn. Row 1 says "could really use", row 3 wraps round to "would really love".
RowLines requestRowLines(const RequestClass& request, size_t row) {
    static const char* const kMadeUpAsks[] = {"would really love", "could really use",
                                              "would appreciate"};
    RowLines lines;
    lines.third = "free " + request.item + "!";
    if (request.kind == RequestKind::kGift)
        lines.second = "just sent you";
    else if (!request.madeUp)
        lines.second = "needs you to send";
    else if (request.senderHasGame)
        lines.second = kMadeUpAsks[row % 3];
    else
        lines.second = "might appreciate";
    return lines;
}

std::string itemIcon(const std::string& item) {
    if (item == "ticket") return "images/ticket_132x72.png";
    if (item == "coins") return "images/coin_80x80.png";
    if (item == "hint") return "images/hint_110x78.png";
    return "images/mirel_heart_82x69.png";
}

FbApprequestsPopup::FbApprequestsPopup(Parts parts, FacebookSession& session,
                                       GameServerCommands server)
    : parts_(parts), session_(session), server_(std::move(server)), scope_(parts.engine) {}

int64_t FbApprequestsPopup::now() const {
    return parts_.engine.clock().wallSeconds();
}

bool FbApprequestsPopup::getAppRequests(std::shared_ptr<eng::Group> parent,
                                        std::optional<AppRequestsOptions> options) {
    // A call without options keeps those of the call before.
    if (options) options_ = std::move(*options);
    // forceCheck lifts only the wait between fetches. An open popup, a missing login or a missing
    // user id still refuses the call.
    if ((now() - lastFetchSeconds_ < kFetchSpacingSeconds && !options_.forceCheck) || popupGroup_ ||
        !session_.isLoggedIn() || !session_.getUserId())
        return false;
    // Held weakly, so a waiting request does not keep the scene alive; open() checks whether it
    // still exists.
    parent_ = parent;
    std::string body = "Command=Games_GetAppRequests&delete=false";
    // Made-up requests are asked for only when no popup has opened for longer than
    // kFakesAfterSeconds.
    if (now() - lastOpenedSeconds_ > kFakesAfterSeconds) body += "&includeFakes=true";
    body += session_.generateFbParams() + "&" + server_.commonParameters();
    server_.post(body, [this](const eng::HttpResponse& answer) { onAnswer(answer); });
    // Counted from the posting, not from the answer, so a failed fetch also has to wait out the
    // spacing.
    lastFetchSeconds_ = now();
    return true;
}

void FbApprequestsPopup::redToast(const std::string& text) {
    ToastOptions style;
    style.textColor = colors::kRed;
    style.time = 2000;
    parts_.toast.show(text, style);
}

void FbApprequestsPopup::onAnswer(const eng::HttpResponse& answer) {
    if (answer.isError) return redToast("Network error fetching FB messages");
    std::optional<eng::Json> doc = eng::parseJson(answer.body);
    if (!doc || !doc->is_object()) return redToast("t was null");
    if (!statusIsZero(*doc)) return redToast("Could not fetch FB messages");
    // Emptied only once the answer has passed the checks above; a failed fetch leaves the earlier
    // list in place. An answer without a list leaves it empty, and no popup opens.
    apprequestsTable_ = eng::Json::array();
    if (const eng::Json* list = eng::getField(*doc, "apprequests"); list && list->is_array())
        for (const eng::Json& request : *list)
            if (usable(request)) apprequestsTable_.push_back(request);
    // The picture addresses go to the session before open(), since drawRow asks the session for
    // pictures by sender id.
    for (const eng::Json& request : apprequestsTable_) {
        const eng::Json* picture = eng::getField(sender(request), "picture");
        const eng::Json* data = picture ? eng::getField(*picture, "data") : nullptr;
        if (auto url = data ? eng::getString(*data, "url") : std::nullopt)
            session_.storePicURL(senderId(request), *url);
    }
    // Tested again because a forced second fetch may have opened the popup while this answer was
    // on its way.
    if (!apprequestsTable_.empty() && !popupGroup_) open();
}

void FbApprequestsPopup::open() {
    lastOpenedSeconds_ = now();
    auto popup = std::make_shared<Popup>();
    popup->type = kType;
    popup->name = "apprequests popup";
    popup->close = [this] {
        popupGroup_ = nullptr;
        parts_.popups.pop();
    };
    // The back key pops it too; either way the next call may fetch again.
    popup->onPopped = [this](std::optional<bool>) {
        popupGroup_ = nullptr;
        table_ = nullptr;
    };
    // Must be set before addCloseButton runs, which takes its weak pointer from this member.
    popupGroup_ = popup;
    parts_.popups.push(popup);
    if (auto parent = parent_.lock())
        parent->insert(popup);
    else
        parts_.engine.stage().overlay().insert(popup);
    addBox(*popup);
    addTable(*popup);
    addCloseButton(*popup);
}

void FbApprequestsPopup::addBox(Popup& popup) {
    const ScreenMetrics& s = parts_.screen;
    auto dim = std::make_shared<eng::Rect>(static_cast<float>(s.screenWidth),
                                           static_cast<float>(s.screenHeight));
    dim->name = "dimming";
    // With the anchor at zero, x and y are the top-left corner, so the rectangle covers the
    // visible screen including any letterbox margins.
    dim->anchorX = dim->anchorY = 0;
    dim->x = static_cast<float>(s.screenLeft);
    dim->y = static_cast<float>(s.screenTop);
    dim->fill = colors::kBlack;
    dim->alpha = 0.67f;
    // Touches here get true and nothing more, so a tap beside the box does not close the popup.
    dim->onTouch = [](const eng::TouchEvent&) { return true; };
    popup.insert(dim);

    auto box = std::make_shared<eng::Rect>(kBoxSize, kBoxSize);
    box->name = "apprequests box";
    box->x = static_cast<float>(s.centerX);
    box->y = static_cast<float>(s.centerY);
    box->cornerRadius = 5;
    box->fill = parts_.skin.dialogFillColor;
    box->strokeColor = parts_.skin.dialogStrokeColor;
    box->strokeWidth = parts_.skin.dialogStrokeWidth;
    popup.insert(box);
}

void FbApprequestsPopup::addTable(Popup& popup) {
    const ScreenMetrics& s = parts_.screen;
    eng::TableViewOptions o;
    o.width = o.height = kTableSize;
    o.hideScrollBar = true;
    o.hideBackground = true;
    o.noLines = true;
    o.onRowRender = [this](eng::TableRow& row) { drawRow(*row.group, row.index); };
    table_ = parts_.utils.newTableView(o);
    table_->name = "apprequests list";
    table_->anchorX = table_->anchorY = 0;
    // Anchored at its corner, the table is centred by half its size: a centre of 160 gives 160 -
    // 150 = 10.
    table_->x = static_cast<float>(s.centerX) - kTableSize / 2;
    table_->y = static_cast<float>(s.centerY) - kTableSize / 2;
    popup.insert(table_);
    const eng::Color* colors = parts_.skin.rowColors;
    // Short lists are padded with blank rows up to kMinRows; drawRow puts nothing in those.
    size_t rows = std::max(kMinRows, apprequestsTable_.size());
    // Starts at 1 to match the row index that drawRow gets, so rows 1, 3 and 5 take the first
    // colour.
    for (size_t r = 1; r <= rows; ++r) {
        eng::TableRowOptions row;
        row.rowHeight = kRowHeight;
        row.rowColorDefault = r % 2 == 1 ? colors[0] : colors[1];
        row.rowColorOver = colors[2];
        row.lineColor = colors[3];
        table_->insertRow(row);
    }
}

void FbApprequestsPopup::addCloseButton(Popup& popup) {
    const ImageRef& skin = parts_.skin.closeDialogButton;
    ButtonOptions o;
    o.fixedWidth = skin.width;
    o.fixedHeight = skin.height;
    o.name = "close button";
    o.group = &popup;
    // The button sits inside the popup, so a strong pointer here would make the popup own itself.
    // Locking it for the call keeps the popup, and the close function stored in it, alive until
    // that function returns.
    std::weak_ptr<Popup> weak = popupGroup_;
    auto button = parts_.buttons.newGraphical(
        skin.file,
        [weak] {
            if (auto p = weak.lock(); p && p->close) p->close();
        },
        o);
    const ScreenMetrics& s = parts_.screen;
    // A quarter of the picture's width in from the box's right edge: with a centre of 160 and a
    // width of 40, 160 + 152.5 - 10 = 302.5.
    button->x = static_cast<float>(s.centerX) + kBoxSize / 2 - skin.width / 4;
    button->y = static_cast<float>(s.centerY) - kBoxSize / 2 + skin.height / 4;
}

void FbApprequestsPopup::drawRow(eng::Group& row, size_t index) {
    // Named before the early return, so blank rows carry a name as well.
    row.name = "request row " + std::to_string(index);
    // The index starts at 1, so with two requests rows 1 and 2 are filled and row 3 stays blank.
    if (index > apprequestsTable_.size()) return;
    const eng::Json& request = apprequestsTable_[index - 1];
    // Without a picture the row is still drawn, and its text keeps the same left edge.
    if (auto picture = session_.getFacebookPicAsDisplayObject(senderId(request), colors::kNone,
                                                              kPictureSize, kPictureSize)) {
        picture->x = kMargin + kPictureSize / 2;
        picture->y = kRowHeight / 2;
        row.insert(picture);
    }
    RequestClass what = classifyRequest(textOf(request, "data"));
    addLines(row, textOf(sender(request), "name"), requestRowLines(what, index), what.item);
    addButton(row, index, request, what);
}

void FbApprequestsPopup::addLines(eng::Group& row, const std::string& name, const RowLines& lines,
                                  const std::string& item) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(parts_.skin.defaultFont);
    style.size = kTextSize;
    auto& video = parts_.engine.video();
    // A margin on each side of the picture: 2 * 8 + 50 = 66.
    const float left = 2 * kMargin + kPictureSize;
    const std::string texts[] = {name, lines.second, lines.third};
    std::shared_ptr<eng::Text> last;
    for (int i = 0; i < 3; ++i) {
        auto text = video.newText(style, texts[i]);
        text->color = i == 0 ? parts_.skin.rowTextColor.text : parts_.skin.rowTextColor2.text;
        text->anchorX = 0;
        text->x = left;
        // The three lines lie 18 units apart, at -18, 0 and +18 from the middle of the row.
        text->y = kRowHeight / 2 + (i - 1) * (kTextSize + 2);
        row.insert(text);
        // Ends as the third line, the one naming the item, which the icon then follows.
        last = text;
    }
    auto icon = video.newImage(itemIcon(item), eng::Area::kResources);
    // Leaves the row without an icon when the image did not load, and keeps the scale below from
    // dividing by zero.
    if (!icon || icon->height() <= 0) return;
    icon->name = item + " icon";
    // One factor for both sides keeps the shape: a picture of 132 by 72 is scaled by 0.25 to 33 by
    // 18.
    float scale = kIconHeight / icon->height();
    icon->setWidth(icon->width() * scale);
    icon->setHeight(kIconHeight);
    icon->anchorX = 0;
    icon->x = last->x + last->width() + 4;
    icon->y = last->y;
    row.insert(icon);
}

void FbApprequestsPopup::addButton(eng::Group& row, size_t index, const eng::Json& request,
                                   const RequestClass& what) {
    const bool ask = what.kind == RequestKind::kAsk;
    // A copy, because the group and name set below belong to this row alone.
    ButtonOptions o = ask ? options_.buttonOptionsSend : options_.buttonOptionsAccept;
    const std::string& file =
        ask ? options_.buttonGraphicFileSend : options_.buttonGraphicFileAccept;
    o.group = &row;
    o.name = (ask ? "send button " : "accept button ") + std::to_string(index);
    // The button goes once pressed; the row stays.
    auto self = std::make_shared<std::weak_ptr<Button>>();
    std::string item = what.item;
    // Holds its own copies of the request and item, so the press does not depend on
    // apprequestsTable_ staying unchanged. The action has to exist before its button does, so it
    // gets a shared slot that is filled once the button is made. The slot is weak, or the button
    // would keep itself alive through its own action.
    auto action = [this, self, request, item, ask] {
        // Removed before the answer is carried out, so the same button cannot answer twice.
        if (auto b = self->lock()) b->removeSelf();
        if (ask)
            send(request, item);
        else
            accept(request, item);
    };
    // Without a graphic file the button falls back to plain text.
    auto button = file.empty() ? parts_.buttons.newPlainText(o.text, action, o)
                               : parts_.buttons.newGraphical(file, action, o);
    *self = button;
    button->x = kTableSize - kMargin - button->width() / 2;
    button->y = kRowHeight / 2;
}

// Answers an ask by offering the item back to its sender through the session's request dialog. The
// answered request is deleted first; one without an id skips the delete and needs only the
// shortest delay.
void FbApprequestsPopup::send(const eng::Json& request, const std::string& item) {
    parts_.engine.services().logEvent("Send " + item + " by Request");
    std::optional<std::string> id = eng::getString(request, "id");
    if (id) session_.deleteRequest(*id);
    // "send." in the data makes classifyRequest read the new request as a gift, and the item's
    // name after it gives the item.
    eng::Json params = {{"message", "Here is a free " + item + "! Enjoy!"},
                        {"title", "Send a free " + item + "!"},
                        {"data", "send." + item},
                        {"to", senderId(request)}};
    // The delete's answer clears the session's one pending action before the dialog takes it.
    scope_.timer(id ? kDialogAfterDeleteMs : 1,
                 [this, params](int) { session_.requestsDialog(params, nullptr); });
}

// Picks the callback for the item, runs it, then deletes the request. A callback that was not set
// shows an error toast with its name instead.
void FbApprequestsPopup::accept(const eng::Json& request, const std::string& item) {
    parts_.engine.services().logEvent("Accept " + capitalised(item));
    struct Acceptor {
        std::function<void()> fn;
        const char* name;  // as the error toast says it
    };
    // Life is the starting choice, matching the default item of classifyRequest.
    Acceptor a{options_.acceptLifeFn, "acceptLifeFn"};
    if (item == "coins") a = {options_.acceptCoinsFn, "acceptCoinsFn"};
    if (item == "hint") a = {options_.acceptHintFn, "acceptHintsFn"};
    if (item == "ticket") {
        a = {nullptr, "acceptTicketFn"};
        // The ticket callback alone takes the sender's id, so it is wrapped to fit the shape of
        // the others. It is wrapped only when set; otherwise a.fn stays empty and the toast
        // appears.
        if (auto fn = options_.acceptTicketFn) a.fn = [fn, id = senderId(request)] { fn(id); };
    }
    if (a.fn)
        a.fn();
    else
        parts_.toast.show(std::string("ERROR: no ") + a.name);
    if (auto id = eng::getString(request, "id")) session_.deleteRequest(*id);
}

// Describes the open list as data, using the same classification and wording as drawRow. It is an
// empty array while no popup is open.
eng::Json FbApprequestsPopup::stateJson() const {
    eng::Json rows = eng::Json::array();
    if (!popupGroup_) return rows;
    for (size_t i = 0; i < apprequestsTable_.size(); ++i) {
        const eng::Json& request = apprequestsTable_[i];
        RequestClass what = classifyRequest(textOf(request, "data"));
        // i + 1 is the row number on screen, so a made-up ask gets the same phrase here as in its
        // row.
        RowLines lines = requestRowLines(what, i + 1);
        rows.push_back({{"kind", what.kind == RequestKind::kGift ? "gift" : "ask"},
                        {"item", what.item},
                        {"from", textOf(sender(request), "name")},
                        {"madeUp", what.madeUp},
                        {"lines", {lines.second, lines.third}}});
    }
    return rows;
}

}  // namespace game
