/*
 * Builds the screen on which the player picks a pack, and sends a chosen row on to the question
 * screen or the rating module. show() builds everything before the screen appears; once it has
 * appeared, the gifts are given and the coin check starts. Rows are drawn from freshly computed
 * scores, and the first unfinished pack found on the way helps decide where the list opens.
 * rowTouch() and choose() turn a touch into a short-delayed action looked up in rowActions_. The
 * timers are kept in scope_, so hide() can stop them with one call.
 */
#include "menus/scene_choose_pack.hpp"

#include <algorithm>
#include <cmath>

#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "engine/engine.hpp"
#include "engine/stage.hpp"
#include "gameplay/current_puzzle.hpp"
#include "rewards/coins_popup.hpp"
#include "rewards/notification_utils.hpp"
#include "rewards/rating.hpp"
#include "setup/screen.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"
#include "toolkit/widgets.hpp"

namespace game {

double scrollViewSpeedMod(double timeMs) {
    return std::clamp(timeMs, 400.0, 1000.0);
}

double tableViewSpeedMod(double timeMs) {
    return scrollViewSpeedMod(timeMs);
}

// The height tests run upwards and the last match wins, so their order matters: a 320 by 540
// screen passes the first two and gets 300 by 460. The width test comes last and replaces the
// whole area, height included.
ListArea listAreaFor(double screenWidth, double screenHeight) {
    ListArea area{300, 410};
    if (screenHeight >= 510) area = {300, 430};
    if (screenHeight >= 530) area = {300, 460};
    if (screenHeight >= 565) area = {300, 495};
    if (screenWidth > 340) area = {340, 410};
    return area;
}

OpeningScroll openingScroll(std::optional<int> lastPlayed, int firstNotCompleted, int numPacks) {
    // Row k is kept between 1 and numPacks - 1, with 1 winning when there is a single pack. The
    // time is 300 ms a row before its own limits apply: with 10 packs, k = 2 takes 600 ms, while k
    // = 10 becomes row 9 and its 2700 ms are cut to 1000.
    auto toRow = [numPacks](int k) {
        k = std::max(1, std::min(k, numPacks - 1));
        return OpeningScroll{std::nullopt, k, tableViewSpeedMod(k * 300.0)};
    };
    // Pack 1 as the last played falls through, so the first unfinished pack decides instead.
    if (lastPlayed && *lastPlayed > 1) return toRow(*lastPlayed);
    // Pack 1 unfinished and all packs finished (-1) both open at the top. Row 6 exists from five
    // packs on because the rate row follows the packs; the 1500 ms are cut to 1000. With fewer
    // packs the default result means row 1 with no scroll time.
    if (firstNotCompleted == 1 || firstNotCompleted == -1) {
        // A first visit shows that the list goes on: start further down, then come back.
        if (numPacks >= 5) return {6, 1, scrollViewSpeedMod(1500)};
        return {};
    }
    return toRow(firstNotCompleted);
}

// m_ is declared before scope_, so it is already filled when scope_ takes the engine from it;
// modules has been moved from by then.
SceneChoosePack::SceneChoosePack(ChooserModules modules)
    : m_(std::move(modules)), scope_(m_.engine) {}

void SceneChoosePack::show(eng::Phase phase) {
    if (phase == eng::Phase::kWill) {
        m_.engine.services().logEvent("scene_choose_level");
        // Just the puzzle is cleared. current.pack must stay, because startOpeningScroll() reads
        // it to find the row to return to.
        m_.current.thing = nullptr;
        // choose() sets leaving_ and nothing but this line clears it, so without the reset the
        // rate row would refuse touches on a later showing.
        hidden_ = leaving_ = false;
        shownAtMs_ = m_.engine.getTimer();
        m_.coinsPopup.loadPrices();
        build();
        return;
    }
    m_.engine.scenes().removeHidden();
    giveGifts();
    scope_.stash("chooser coin check", m_.engine.timers().performWithDelay(
                                           kCoinCheckMs, [this](int) { checkCoins(); }, 0));
}

// The order matters: addList() makes the list_ that buildRows() fills, and startOpeningScroll()
// needs both the rows and the firstNotCompleted_ found while filling them.
void SceneChoosePack::build() {
    const auto& s = m_.screen;
    if (auto bg = m_.engine.video().newImage("images/background_green_blue_320x512.png",
                                             eng::Area::kResources, 320, 512)) {
        bg->name = "background";
        bg->x = s.centerX;
        bg->y = s.centerY;
        m_.utils.scaleToFillScreenPreserveAR(*bg);
        view().insert(bg);
    }
    addHeader();
    addList();
    buildRows();
    startOpeningScroll();
}

void SceneChoosePack::addHeader() {
    const auto& s = m_.screen;
    auto& graphics = m_.engine.video();
    float middle = static_cast<float>(s.screenTop + kHeaderHeight / 2);
    if (auto header = graphics.newImage("images/header_green_320x50.png", eng::Area::kResources,
                                        static_cast<float>(s.screenWidth), kHeaderHeight)) {
        header->name = "header";
        header->x = s.centerX;
        header->y = middle;
        view().insert(header);
    }
    if (auto back = graphics.newImage("images/back_button_198x157.png", eng::Area::kResources,
                                      49.5f, 39.25f)) {
        back->name = "back button";
        back->x = static_cast<float>(s.screenLeft + 30);
        back->y = middle;
        view().insert(back);
        // Once hide() has set hidden_ the condition fails, which keeps a press from asking for a
        // second scene change.
        m_.widgets.attachPressHandler(
            back, back, [this] { return !hidden_; },
            [this] { m_.engine.scenes().gotoScene("scene_title"); });
    }
    coinIcon_ = m_.widgets.coinStackIcon(view(), std::to_string(m_.progress.getCoins()),
                                         [this] { toggleCoinShop(); });
    coinIcon_->name = "coins";
    // Half the popped width is kept free at the screen's edge, so the icon has room at its larger
    // size.
    coinIcon_->x = static_cast<float>(s.screenRight) - CoinStackIcon::kPoppedWidth / 2;
    coinIcon_->y = middle;

    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = 18;
    auto title = graphics.newText(style, "Choose a Level");
    title->color = colors::kWhite;
    title->embossed = true;
    title->x = s.centerX;
    title->y = middle;
    title->name = "title";
    view().insert(title);
}

void SceneChoosePack::addList() {
    const auto& s = m_.screen;
    ListArea area = listAreaFor(s.screenWidth, s.screenHeight);
    eng::TableViewOptions o;
    o.width = area.width;
    o.height = area.height;
    size_t packs = m_.gamedata.packs.size();
    // The packs' rows and the shorter rate row together: 10 packs make 10 * 135 + 88 = 1438.
    o.scrollHeight = static_cast<float>(packs) * kPackRowHeight + kRateRowHeight;
    o.backgroundColor = {0.14f, 0.14f, 0.14f, 1};
    o.noLines = true;
    list_ = m_.utils.newTableView(o);
    list_->name = "pack list";
    list_->x = static_cast<float>(s.centerX - area.width / 2);
    list_->y = static_cast<float>(s.screenTop + kHeaderHeight + 5);
    view().insert(list_);
}

void SceneChoosePack::buildRows() {
    list_->deleteAllRows();
    firstNotCompleted_ = -1;
    auto& packs = m_.gamedata.packs;
    for (size_t i = 0; i < packs.size(); ++i) {
        Pack& pack = *packs[i];
        // Must come before the test and the drawing below, as both read numCompleted.
        m_.progress.populatePackScoreVariables(pack);
        int things = static_cast<int>(pack.things.size());
        // The first match sticks, since afterwards the field is no longer negative. Rows count
        // from 1 and i from 0: with packs 1 and 2 complete and 3 not, i is 2 and the result 3. If
        // no pack matches, -1 remains.
        if (firstNotCompleted_ < 0 && pack.numCompleted < things)
            firstNotCompleted_ = static_cast<int>(i) + 1;
        eng::TableRowOptions row;
        row.rowHeight = kPackRowHeight;
        list_->insertRow(row);
        drawPackRow(*list_->rowGroup(i + 1), pack, i + 1);
    }
    eng::TableRowOptions rate;
    rate.rowHeight = kRateRowHeight;
    list_->insertRow(rate);
    drawRateRow(*list_->rowGroup(packs.size() + 1), packs.size());
}

namespace {

constexpr double kRateTextSize = 22;
constexpr double kRateMargin = 10;

std::shared_ptr<eng::Text> rowText(eng::Engine& engine, eng::Group& row, const std::string& text,
                                   float size, const eng::Color& color, float x, float y) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = size;
    auto t = engine.video().newText(style, text);
    t->color = color;
    t->embossed = true;
    t->x = x;
    t->y = y;
    row.insert(t);
    return t;
}

std::shared_ptr<eng::Rect> rowBackground(eng::Group& row, float width, float height,
                                         const eng::Color& fill) {
    auto bg = std::make_shared<eng::Rect>(width, height);
    // Anchored at its top left corner, the rectangle covers the row from 0, 0 to width, height,
    // the same coordinates in which the row's texts are placed.
    bg->anchorX = bg->anchorY = 0;
    bg->fill = fill;
    row.insert(bg);
    return bg;
}

}  // namespace

void SceneChoosePack::drawPackRow(eng::Group& row, Pack& pack, size_t index) {
    float w = list_->options().width, h = kPackRowHeight;
    row.name = "pack " + std::to_string(index);
    // Odd rows get the lighter stripe; drawRateRow() relies on this to carry the pattern on.
    auto bg = rowBackground(
        row, w, h,
        index % 2 ? eng::Color{0.255f, 0.235f, 0.235f, 1} : eng::Color{0.157f, 0.118f, 0.118f, 1});
    bg->strokeColor = colors::kGray;
    bg->strokeWidth = 1;
    if (auto picture = m_.engine.video().newImage("images/level_images/" + pack.image,
                                                  eng::Area::kResources, 275, 75)) {
        picture->x = w / 2;
        picture->y = h * 0.35f;
        row.insert(picture);
    }
    rowText(m_.engine, row, pack.displayName, 24, colors::kOrange, w / 2, h * 0.73f);
    int things = static_cast<int>(pack.things.size());
    // A pack without things does not count as complete, so its "0 of 0" stays yellow.
    bool complete = things > 0 && pack.numCompleted == things;
    rowText(m_.engine, row,
            "Solved " + std::to_string(std::max(0, pack.numCompleted)) + " of " +
                std::to_string(things) + " pics",
            20, complete ? colors::kGreen : colors::kYellow, w / 2, h * 0.88f);
    // index counts from 1, the packs from 0. The action holds a shared pointer rather than the
    // Pack& passed in, because current.pack has to be given one.
    std::shared_ptr<Pack> chosen = m_.gamedata.packs[index - 1];
    // The row is captured by reference, which holds because the handler is stored in that same
    // row.
    row.onTouch = [this, &row](const eng::TouchEvent& e) { return rowTouch(row, false, e); };
    rowActions_[&row] = [this, chosen] {
        m_.current.pack = chosen;
        m_.engine.scenes().gotoScene("scene_question");
    };
}

void SceneChoosePack::drawRateRow(eng::Group& row, size_t numPacks) {
    float w = list_->options().width, h = kRateRowHeight;
    row.name = "rate row";
    // The rate row is row numPacks + 1, so the test is the reverse of a pack row's: after 5 packs
    // the last stripe was light and this one is dark.
    rowBackground(row, w, h,
                  numPacks % 2 ? eng::Color{0.137f, 0.137f, 0.196f, 1}
                               : eng::Color{0.235f, 0.235f, 0.294f, 1});
    const char* lines[] = {"Click here to rate this game!", "If enough of you really like it,",
                           "we'll add more soon!"};
    // One size for the three lines: the largest, up to 22, at which each clears the row's sides.
    double size = kRateTextSize;
    for (const char* line : lines)
        size = std::min(size, strings::getFontSizeThatFit(line, kRateTextSize, w - 2 * kRateMargin,
                                                          5, Fonts::textWidth(m_.engine.video())));
    // The lines sit at a quarter, a half and three quarters of the height: 22, 44 and 66 of 88.
    for (int i = 0; i < 3; ++i)
        rowText(m_.engine, row, lines[i], static_cast<float>(size), colors::kGreen, w / 2,
                h * 0.25f * (i + 1));
    row.onTouch = [this, &row](const eng::TouchEvent& e) { return rowTouch(row, true, e); };
    rowActions_[&row] = [this] { m_.rating.rateApp(); };
}

void SceneChoosePack::startOpeningScroll() {
    std::optional<int> last;
    // SceneTitle::show() clears current.pack, so after the title the list opens by what is
    // completed. A pack still set from an earlier choice goes first.
    if (m_.current.pack) last = m_.current.pack->index;
    auto scroll =
        openingScroll(last, firstNotCompleted_, static_cast<int>(m_.gamedata.packs.size()));
    if (scroll.jumpToRow) list_->scrollToIndex(static_cast<size_t>(*scroll.jumpToRow), 0);
    list_->scrollToIndex(static_cast<size_t>(scroll.row), scroll.timeMs);
}

// Returns whether the row takes the touch. The stage's focus is the memory between phases: kBegan
// sets it, and the later phases act only while this row still holds it, so lifting the finger
// after a drag went to the list chooses nothing.
bool SceneChoosePack::rowTouch(eng::Group& row, bool rateRow, const eng::TouchEvent& e) {
    auto& stage = m_.engine.stage();
    auto self = row.shared_from_this();
    bool mine = stage.focus() == self;
    switch (e.phase) {
        case eng::TouchPhase::kBegan: {
            // A touch 499 ms after show() is refused, one at 500 ms is taken. An open coin shop
            // blocks the rows as well, and the rate row also refuses once any row has been chosen.
            bool early = m_.engine.getTimer() - shownAtMs_ < kRowTouchDelayMs;
            if (hidden_ || early || coinShop_ || (rateRow && leaving_)) return false;
            stage.setFocus(self);
            return true;
        }
        case eng::TouchPhase::kMoved:
            if (!mine) return false;
            // A drag belongs to the list.
            if (std::fabs(e.y - e.yStart) > kRowDragThreshold) {
                stage.setFocus(nullptr);
                list_->takeFocus(e);
            }
            return true;
        case eng::TouchPhase::kEnded:
            if (!mine) return false;
            stage.setFocus(nullptr);
            // Asked again because a choice may have been made between this touch's start and its
            // end.
            if (rateRow && leaving_) return true;
            // A row without an entry would get an empty function here, which choose() checks for
            // before calling.
            choose(row, rowActions_[&row]);
            return true;
        case eng::TouchPhase::kCancelled:
            if (mine) stage.setFocus(nullptr);
            return mine;
    }
    return false;
}

// Dims the row at once and runs its action 100 ms later, so the press shows before the screen
// changes. The timer holds the action by copy and the row weakly: if the row has gone by then, the
// alpha step is skipped and the action still runs.
void SceneChoosePack::choose(eng::Group& row, std::function<void()> then) {
    m_.sounds.play("snd_button");
    leaving_ = true;
    row.alpha = kChosenRowAlpha;
    std::weak_ptr<eng::DisplayObject> weakRow = row.shared_from_this();
    scope_.stash("chooser row chosen",
                 m_.engine.timers().performWithDelay(kRowActionDelayMs, [this, weakRow, then](int) {
                     m_.sounds.play("snd_release", 1, true);
                     if (auto r = weakRow.lock()) r->alpha = 1;
                     if (then) then();
                 }));
}

void SceneChoosePack::giveGifts() {
    auto& services = m_.engine.services();
    if (m_.notifications.claimReturnGift()) {
        scope_.stash("chooser notification gift",
                     m_.engine.timers().performWithDelay(kGiftDelayMs, [this](int) {
                         m_.progress.showCoinsReceived(kReturnGiftCoins);
                     }));
        services.logEvent("Free coins for notification " + std::to_string(kReturnGiftCoins));
    }
    // Without the setting, or with 0 or less, there is no give-away. The claim is made before the
    // delay, so a screen that hides within those 500 ms loses the toast but not the claim, and a
    // refused claim shows and logs nothing.
    int64_t giveAway = m_.settings.getInt64("coins_to_give_away_free", 0);
    if (giveAway > 0 && m_.progress.claimOneTimeReward(OneTimeReward::kGiveAway, giveAway, false)) {
        scope_.stash("chooser give-away",
                     m_.engine.timers().performWithDelay(kGiftDelayMs, [this, giveAway](int) {
                         ToastOptions o;
                         o.textColor = colors::kGreen;
                         o.time = 3500;
                         m_.toast.show("Congratulations! You've been awarded " +
                                           std::to_string(giveAway) + " free coins!",
                                       o);
                     }));
        services.logEvent("Free coin giveaway " + std::to_string(giveAway));
    }
}

// Polls the balance, so coins credited anywhere reach the header at the next check. Comparing the
// text with what is displayed keeps the icon from being updated when nothing changed.
void SceneChoosePack::checkCoins() {
    std::string coins = std::to_string(m_.progress.getCoins());
    if (coinIcon_ && coinIcon_->getCoinAmountDisplayed() != coins)
        coinIcon_->updateCoinAmount(coins, scope_);
}

// Closing does not clear coinShop_ here; the callback given to show() does. Until it runs,
// rowTouch() goes on refusing new touches and another call asks the same shop to close again.
void SceneChoosePack::toggleCoinShop() {
    if (coinShop_) {
        coinShop_->close();
        return;
    }
    coinShop_ = m_.coinsPopup.show(&view(), [this] { coinShop_.reset(); });
}

// Acts before the screen goes. A row's action still waiting out its 100 ms is dropped with the
// other timers, as are gift messages not yet shown.
void SceneChoosePack::hide(eng::Phase phase) {
    if (phase != eng::Phase::kWill) return;
    hidden_ = true;
    scope_.cancelAll();
}

// The shop is destroyed first, while the view it was put in is still filled. rowActions_ is keyed
// by plain row pointers, so it is emptied together with the rows.
void SceneChoosePack::destroy() {
    if (coinShop_) coinShop_->destroy();
    coinShop_.reset();
    rowActions_.clear();
    m_.utils.removeAllDisplayObjects(view());
    list_.reset();
    coinIcon_.reset();
}

}  // namespace game
