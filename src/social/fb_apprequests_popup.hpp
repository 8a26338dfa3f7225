// The friend request popup: the Facebook requests addressed to the player, fetched from the game
// server at most once a minute, one row each. A friend who asked for something gets a Send
// button (the gift goes out through the requests dialog); a gift received gets Accept, which
// calls the caller's function for that item. Every handled request is deleted on Facebook.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.hpp"
#include "engine/scope.hpp"
#include "state/facebook_session.hpp"
#include "state/game_server_commands.hpp"
#include "toolkit/buttons.hpp"

namespace eng {
class Engine;
class TableView;
struct HttpResponse;
}  // namespace eng

namespace game {

class Popup;
class Popups;
class Toast;
class Utils;
struct ScreenMetrics;
struct Skin;

// What a request's data text says.
enum class RequestKind { kAsk, kGift };

struct RequestClass {
    RequestKind kind = RequestKind::kAsk;
    std::string item;  // "life", "ticket", "hint" or "coins"
    bool madeUp = false;
    bool senderHasGame = true;
};

RequestClass classifyRequest(const std::string& data);

// Lines 2 and 3 of a row (line 1 is the sender's name); row counts from 1.
struct RowLines {
    std::string second, third;
};
RowLines requestRowLines(const RequestClass& request, size_t row);

// The picture drawn beside line 3 for an item.
std::string itemIcon(const std::string& item);

struct AppRequestsOptions {
    std::function<void()> acceptLifeFn;
    std::function<void(const std::string& senderId)> acceptTicketFn;
    std::function<void()> acceptHintFn;
    std::function<void()> acceptCoinsFn;
    // Without an image, a plain-text button with the options' text.
    std::string buttonGraphicFileAccept;
    ButtonOptions buttonOptionsAccept;
    std::string buttonGraphicFileSend;
    ButtonOptions buttonOptionsSend;
    bool forceCheck = false;  // skips the spacing of fetches
};

class FbApprequestsPopup {
  public:
    static constexpr const char* kType = "apprequests";
    static constexpr int64_t kFetchSpacingSeconds = 60;
    static constexpr int64_t kFakesAfterSeconds = 18000;
    static constexpr double kDialogAfterDeleteMs = 1000;
    static constexpr float kRowHeight = 70;
    static constexpr size_t kMinRows = 5;  // the box is always filled

    struct Parts {
        eng::Engine& engine;
        Popups& popups;
        Buttons& buttons;
        Toast& toast;
        Utils& utils;
        const Skin& skin;
        const ScreenMetrics& screen;
    };

    FbApprequestsPopup(Parts parts, FacebookSession& session, GameServerCommands server);

    // Fetches the requests and, when there are any, opens the popup (in parent when given, over
    // the screen otherwise). Options, when given, replace those of the last call. True when a
    // fetch was sent: not too soon after the last (unless forced), no popup open, logged in with
    // a known user id.
    bool getAppRequests(std::shared_ptr<eng::Group> parent = nullptr,
                        std::optional<AppRequestsOptions> options = std::nullopt);

    bool isOpen() const { return popupGroup_ != nullptr; }
    // The open popup's rows as shown, for automation.
    eng::Json stateJson() const;

  private:
    Parts parts_;
    FacebookSession& session_;
    GameServerCommands server_;
    AppRequestsOptions options_;
    std::weak_ptr<eng::Group> parent_;
    eng::Json apprequestsTable_ = eng::Json::array();
    std::shared_ptr<Popup> popupGroup_;
    std::shared_ptr<eng::TableView> table_;
    int64_t lastFetchSeconds_ = 0;
    int64_t lastOpenedSeconds_ = 0;
    eng::Scope scope_;  // the dialogs that follow a Send

    int64_t now() const;
    void onAnswer(const eng::HttpResponse& answer);
    void redToast(const std::string& text);
    void open();
    void addBox(Popup& popup);
    void addTable(Popup& popup);
    void addCloseButton(Popup& popup);
    void drawRow(eng::Group& row, size_t index);
    void addLines(eng::Group& row, const std::string& name, const RowLines& lines,
                  const std::string& item);
    void addButton(eng::Group& row, size_t index, const eng::Json& request,
                   const RequestClass& what);
    void send(const eng::Json& request, const std::string& item);
    void accept(const eng::Json& request, const std::string& item);
};

}  // namespace game
