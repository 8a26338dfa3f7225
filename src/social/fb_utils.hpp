// The social session: the player's identity in "fb.txt" (the token apart, in protected storage),
// the silent log-in of a returning player, the one pending action that survives the trip to the
// log-in page, the requests dialog, request deletion, the parameters that server commands carry,
// and friends' pictures with a file cache.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/facebook.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/timer.hpp"
#include "state/facebook_session.hpp"
#include "state/game_server_commands.hpp"

namespace eng {
class Clock;
class Credentials;
class Services;
class Storage;
}  // namespace eng

namespace game {

class Saver;
class Toast;
class Utils;

// The pending action's code, as "fb.txt" keeps it.
enum class FbCommand { kNone = 0, kInviteFriends = 4, kDelete = 5 };

// The engine's services the session uses.
struct FbServices {
    eng::Facebook& connector;
    eng::Credentials& credentials;
    eng::Http& http;
    eng::Storage& storage;
    eng::Timers& timers;
    const eng::Clock& clock;
    eng::Services& services;  // analytics events
};

// What the session calls in modules beside or above it, handed over by the App.
struct FbLinks {
    // The game server, for the identity report.
    GameServerCommands server;
    // False when a token would travel in plain text to a host that is not this machine; the text
    // says why.
    std::function<bool(std::string* why)> tokenMayTravel;
    // The friends list's refresh after the first log-in of a run.
    std::function<void()> refreshFriends;
    // The game-analytics "user" event (facebook_id, friend_count, gender).
    std::function<void(const eng::Json& fields)> userEvent;
    // The attribution service's event ("fblogin").
    std::function<void(const std::string& event)> attributionEvent;
};

struct FbOptions {
    eng::FacebookAddresses addresses;
    std::string appCode = "vek";        // kAppId
    std::string appName = "Glimmerlo";  // kAppName
    std::string siteUrl;                // "http://host[:port]" of the maker's web site
};

class FbUtils : public FacebookSession {
  public:
    static constexpr const char* kDocument = "fb.txt";
    static constexpr const char* kTokenKey = "fb_access_token";
    static constexpr int64_t kPendingLifetimeSeconds = 180;
    static constexpr double kStartupLoginDelayMs = 1;
    static constexpr int kMaxDialogRetries = 2;

    // Loads "fb.txt", counts the start, clears a pending action older than 180 s and schedules the
    // install publishing and the silent log-in 1 ms later.
    FbUtils(Saver& saver, Toast& toast, Utils& utils, FbServices services, FbLinks links,
            FbOptions options);
    ~FbUtils() override;
    FbUtils(const FbUtils&) = delete;
    FbUtils& operator=(const FbUtils&) = delete;

    bool isLoggedIn() const override;
    std::optional<std::string> getUserId() const override;
    const std::string& getAppId() const;
    // "&faid=...&fid=...&fn=...&fun=...&floc=...&fgen=...&ftok=...", each piece when present.
    std::string generateFbParams() override;

    void publishInstall();
    void startupLogin();
    void loginThenRunFunction(std::function<void()> fn) override;
    // params: message, title, data, to, frictionless (texts); the callback gets the recipients.
    void requestsDialog(eng::Json params = eng::Json::object(),
                        std::function<void(int recipients)> callback = {}) override;
    void deleteRequest(const std::string& requestId) override;

    void storePicURL(const std::string& userId, const std::string& url) override;
    std::string getPicURL(const std::string& userId, float width, float height) const;
    std::shared_ptr<eng::Group> getFacebookPicAsDisplayObject(const std::string& userOrUrl,
                                                              std::optional<eng::Color> frame,
                                                              float width, float height) override;

    // The maker's fan page: site + "/" + app code + "_fb_fan_page.jsp".
    const std::string& fanPageUrl() const override { return fanPageUrl_; }

    // "fb.txt" as kept (never with the token).
    const eng::Json& data() const { return data_; }
    bool loggedInThisRun() const { return loggedInThisRun_; }
    FbCommand pendingCommand() const;
    int friendsWithApp() const;
    int numRequestsSent() const;

    // The connector's events; public so that a test can hand one in as the service would.
    void onEvent(const eng::FacebookEvent& event);

  private:
    struct PicRequest {
        std::weak_ptr<eng::Group> group;
        std::weak_ptr<eng::DisplayObject> placeholder;
        float width = 0, height = 0;
    };

    Saver& saver_;
    Toast& toast_;
    Utils& utils_;
    FbServices sv_;
    FbLinks links_;
    FbOptions options_;
    eng::Json data_;
    std::optional<std::string> token_;
    std::string fanPageUrl_;
    bool loggedInThisRun_ = false;
    bool awaitingProfile_ = false;
    bool toldTokenWithheld_ = false;
    int dialogRetries_ = 0;
    std::function<void()> afterLogin_;
    std::function<void(int)> dialogCallback_;
    std::map<std::string, std::string> picUrls_;
    std::map<std::string, PicRequest> picRequests_;
    std::map<std::string, eng::HttpId> picDownloads_;
    std::optional<eng::HttpId> ownPicture_;
    eng::TimerHandle startupTimer_;
    eng::TimerHandle friendsToastTimer_;

    void load();
    void save();
    void record(FbCommand command, eng::Json params, const std::string& dialog = "");
    void clearPending();
    void login(bool withPermissions);
    void storeToken(const std::string& token);
    void onLogin(const eng::FacebookEvent& event);
    void onFirstLoginOfRun();
    void onRequestResult(const eng::FacebookEvent& event);
    bool takeProfile(const std::string& text);
    void onDialogResult(const std::string& result);
    void runPending();
    void openPendingDialog();
    void runAfterLogin();
    void uploadInfoToServer();
    void downloadOwnPicture();
    void onPicture(const std::string& key, const eng::HttpResponse& response);
    std::string text(const char* field) const;
};

}  // namespace game
