/*
 * Runs Facebook logins, dialogs, requests and pictures, and keeps their state in a saved record.
 * An action is not carried out directly: record() saves it as the one pending command, login() is
 * called, and the login event leads through onLogin() to runPending(). The dialog or request
 * result then clears it. A user id is needed first, so a login without one fetches the profile and
 * logs in again if a command waits. A separate slot, afterLogin_, holds a function to run once the
 * id is known. Pictures are files named by a hash of their address, with a grey placeholder until
 * the download ends.
 */
#include "social/fb_utils.hpp"

#include <cstdio>
#include <utility>

#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/credentials.hpp"
#include "engine/http.hpp"
#include "engine/services.hpp"
#include "state/saver.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace game {

namespace {

const std::vector<std::string> kPermissions = {"public_profile", "user_friends"};
constexpr double kToastMs = 3000;
constexpr double kFriendsToastDelayMs = 1000;
// Longer than any real profile field; a longer one is not kept.
constexpr size_t kMaxFieldBytes = 256;

// The profile fields kept, as "fb.txt" names them.
const std::pair<const char*, const char*> kProfileFields[] = {
    {"name", "fb_name"},         {"first_name", "fb_first_name"}, {"last_name", "fb_last_name"},
    {"username", "fb_username"}, {"locale", "fb_locale"},         {"gender", "fb_gender"},
};

// Shown for 3 s, in the skin's colour when none is given.
ToastOptions timed(std::optional<eng::Color> color = std::nullopt) {
    ToastOptions o;
    o.textColor = color;
    o.time = kToastMs;
    return o;
}

std::string shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Empty text is refused explicitly, because the loop alone would let it pass. The limit of 32
// characters also bounds what userIdOf() accepts.
bool allDigits(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A user id as text: digits, from a text or a whole number; nothing for anything else.
std::optional<std::string> userIdOf(const eng::Json& value) {
    // Text is taken as it is and a number is printed without exponent or decimals, so 1234567890
    // becomes "1234567890". A huge number is cut by the 48-byte buffer to 47 digits, and
    // allDigits() then refuses it for its length.
    std::optional<std::string> id = eng::asString(value);
    if (!id && value.is_number() && value.get<double>() >= 0) {
        char text[48];
        std::snprintf(text, sizeof text, "%.0f", value.get<double>());
        id = text;
    }
    if (!id || !allDigits(*id)) return std::nullopt;
    return id;
}

// The limits are tested from the highest down, so the first match decides: 12 fails the test for
// 20 and is reported as 10-19.
const char* invitedEvent(int recipients) {
    if (recipients >= 20) return "Invite Friends - invited >=20";
    if (recipients >= 10) return "Invite Friends - invited 10-19";
    if (recipients >= 3) return "Invite Friends - invited 3-9";
    if (recipients >= 1) return "Invite Friends - invited 1-2";
    return "Invite Friends - invited 0";
}

// Text values go in without JSON quotes and other values as their JSON text, so the number 5
// becomes "5". A record that is not an object gives no parameters.
eng::Facebook::Params paramsOf(const eng::Json& record) {
    eng::Facebook::Params params;
    if (!record.is_object()) return params;
    for (const auto& [key, value] : record.items())
        params.emplace_back(key,
                            value.is_string() ? value.get<std::string>() : eng::dumpJson(value));
    return params;
}

}  // namespace

// The page address is built from the member options_, as the parameter has been moved from by
// then. That requires options_ to be declared before fanPageUrl_ in the class.
FbUtils::FbUtils(Saver& saver, Toast& toast, Utils& utils, FbServices services, FbLinks links,
                 FbOptions options)
    : saver_(saver),
      toast_(toast),
      utils_(utils),
      sv_(services),
      links_(std::move(links)),
      options_(std::move(options)),
      fanPageUrl_(options_.siteUrl + "/" + options_.appCode + "_fb_fan_page.jsp") {
    sv_.connector.setListener([this](const eng::FacebookEvent& e) { onEvent(e); });
    load();
    // get() relies on load() having put a number in this field.
    data_["fbNumStartup"] = data_["fbNumStartup"].get<int64_t>() + 1;
    save();
    // A command left from an earlier run is dropped once it is older than the limit. Otherwise the
    // login at startup could open a dialog the player asked for long ago.
    if (auto setAt = eng::getInt(data_, "fbLastCommandSetTime", INT64_MIN, INT64_MAX))
        if (sv_.clock.wallSeconds() - *setAt > kPendingLifetimeSeconds &&
            pendingCommand() != FbCommand::kNone)
            clearPending();
    startupTimer_ = sv_.timers.performWithDelay(kStartupLoginDelayMs, [this](int) {
        publishInstall();
        startupLogin();
    });
}

// The timers, the picture downloads and the listener call back into this object, so they are
// stopped before its members go.
FbUtils::~FbUtils() {
    sv_.timers.cancel(startupTimer_);
    sv_.timers.cancel(friendsToastTimer_);
    for (auto& [key, pending] : picDownloads_) sv_.http.cancel(pending);
    if (ownPicture_) sv_.http.cancel(*ownPicture_);
    sv_.connector.setListener({});
}

void FbUtils::load() {
    std::optional<eng::Json> loaded = saver_.load(kDocument);
    data_ = loaded && loaded->is_object() ? *loaded : eng::Json::object();
    const std::pair<const char*, eng::Json> defaults[] = {
        {"fbCurrentCommand", 0},
        {"fbCurrentParams", eng::Json::object()},
        {"fbCurrentDialogMethod", "feed"},
        {"fbNumStartup", 0},
        {"fbNumLogin", 0},
        {"fbNumDialogFeed", 0},
        {"fbNumPostInstant", 0},
        {"fbNumPhotoUpload", 0},
        {"fbUploadedToServer", false},
        {"friends_with_app", 0},
        {"numRequestsSent", 0},
    };
    // A field that is missing or of another JSON kind gets its default, so later code can count on
    // the kind. For example, a "fbNumLogin" saved as the text "3" is replaced by 0.
    for (const auto& [field, value] : defaults) {
        const eng::Json* have = eng::getField(data_, field);
        bool sameKind = have && (have->is_number() == value.is_number()) &&
                        (have->is_boolean() == value.is_boolean()) &&
                        (have->is_string() == value.is_string()) &&
                        (have->is_object() == value.is_object());
        if (!sameKind) data_[field] = value;
    }
    // The id is brought to digits-only text or removed. generateFbParams() and the picture
    // addresses insert it without encoding, which works only in that form.
    if (const eng::Json* id = eng::getField(data_, "fb_id")) {
        if (std::optional<std::string> text = userIdOf(*id))
            data_["fb_id"] = *text;
        else
            data_.erase("fb_id");
    }
    token_ = sv_.credentials.read(kTokenKey);
    if (std::optional<std::string> old = eng::getString(data_, "fb_access_token")) {
        // An earlier version kept the token in the plain record: move it to protected storage.
        if (!token_ && !old->empty() && sv_.credentials.write(kTokenKey, *old)) token_ = *old;
        data_.erase("fb_access_token");
        save();
    }
    if (token_) sv_.connector.setAccessToken(*token_);
}

void FbUtils::save() {
    saver_.save(data_, kDocument);
}

std::string FbUtils::text(const char* field) const {
    return eng::getString(data_, field).value_or("");
}

// The token and the saved record are enough, so this can be true before the login event of the
// current run. The login count must be at least 1.
bool FbUtils::isLoggedIn() const {
    return token_ && getUserId() && eng::getInt(data_, "fbNumLogin", 1, INT64_MAX);
}

std::optional<std::string> FbUtils::getUserId() const {
    return eng::getString(data_, "fb_id");
}

const std::string& FbUtils::getAppId() const {
    return options_.addresses.appId;
}

// These numbers must agree with the FbCommand values that record() writes. Any other saved number
// counts as no command.
FbCommand FbUtils::pendingCommand() const {
    switch (eng::getInt(data_, "fbCurrentCommand", 0, 99).value_or(0)) {
        case 4:
            return FbCommand::kInviteFriends;
        case 5:
            return FbCommand::kDelete;
        default:
            return FbCommand::kNone;
    }
}

int FbUtils::friendsWithApp() const {
    return static_cast<int>(eng::getInt(data_, "friends_with_app", 0, INT32_MAX).value_or(0));
}

int FbUtils::numRequestsSent() const {
    return static_cast<int>(eng::getInt(data_, "numRequestsSent", 0, INT32_MAX).value_or(0));
}

// A field that is not known is left out. The names and other profile texts are URL-encoded, since
// they may hold "&" or spaces that would break the form body.
std::string FbUtils::generateFbParams() {
    std::string params = "&faid=" + getAppId();
    if (std::optional<std::string> id = getUserId()) params += "&fid=" + *id;
    const std::pair<const char*, const char*> encoded[] = {{"&fn=", "fb_name"},
                                                           {"&fun=", "fb_username"},
                                                           {"&floc=", "fb_locale"},
                                                           {"&fgen=", "fb_gender"}};
    for (const auto& [name, field] : encoded)
        if (std::optional<std::string> value = eng::getString(data_, field))
            params += name + *strings::urlEncode(value);
    if (!token_) return params;
    std::string why;
    // The token is added only when the links allow it. If they refuse, the parameters go out
    // without it and the reason is printed once, however often this is called.
    if (links_.tokenMayTravel(&why)) return params + "&ftok=" + *strings::urlEncode(token_);
    if (!toldTokenWithheld_) eng::consoleLine("The access token stays home: " + why);
    toldTokenWithheld_ = true;
    return params;
}

// There is one slot, so a new command overwrites the one before. It is saved at once, with its
// time, so that it outlives a restart and the constructor can judge its age.
void FbUtils::record(FbCommand command, eng::Json params, const std::string& dialog) {
    data_["fbCurrentCommand"] = static_cast<int>(command);
    data_["fbCurrentParams"] = std::move(params);
    data_["fbCurrentDialogMethod"] = dialog.empty() ? "feed" : dialog;
    data_["fbLastCommandSetTime"] = sv_.clock.wallSeconds();
    save();
}

void FbUtils::clearPending() {
    record(FbCommand::kNone, eng::Json::object());
}

void FbUtils::login(bool withPermissions) {
    sv_.connector.login(getAppId(), withPermissions ? kPermissions : std::vector<std::string>{});
}

void FbUtils::publishInstall() {
    sv_.connector.publishInstall(getAppId());
}

// Logs in twice: first without permissions, then, once the user id is known, again with them.
// Nothing happens without a stored token or when a login has already come in this run.
void FbUtils::startupLogin() {
    if (!token_ || loggedInThisRun_) return;
    sv_.services.logEvent("Called fb_utils.StartupLogin()");
    afterLogin_ = [this] { login(true); };
    login(false);
}

void FbUtils::loginThenRunFunction(std::function<void()> fn) {
    sv_.services.logEvent("Called fb_utils.LoginThenRunFunction()");
    // The saved command is cleared first, or the login would also carry out whatever was still
    // waiting.
    clearPending();
    afterLogin_ = std::move(fn);
    login(true);
}

// Returns before any dialog is open. The parameters are saved, and the dialog opens when the login
// event reaches runPending(); the caller's own "message" and "frictionless" win over the defaults.
// The callback is kept in memory only, so a dialog resumed after a restart has none.
void FbUtils::requestsDialog(eng::Json params, std::function<void(int recipients)> callback) {
    sv_.services.logEvent("Called fb_utils.RequestsDialog()");
    toast_.show("Connecting to Facebook...", timed());
    if (!params.is_object()) params = eng::Json::object();
    if (!params.contains("message"))
        params["message"] = "Come play " + options_.appName + " with me!";
    if (!params.contains("frictionless")) params["frictionless"] = "1";
    record(FbCommand::kInviteFriends, std::move(params), "apprequests");
    dialogCallback_ = std::move(callback);
    login(true);
}

// The id travels in the saved parameters, where runPending() reads it back after the login.
void FbUtils::deleteRequest(const std::string& requestId) {
    sv_.services.logEvent("Called fb_utils.Delete()");
    record(FbCommand::kDelete, eng::Json{{"id", requestId}});
    login(true);
}

void FbUtils::onEvent(const eng::FacebookEvent& event) {
    using Kind = eng::FacebookEvent::Kind;
    using Session = eng::FacebookEvent::Session;
    switch (event.kind) {
        case Kind::kSession:
            if (event.session == Session::kLogin)
                onLogin(event);
            else if (event.session == Session::kLoginFailed)
                sv_.services.logEvent("FB login failed or canceled");
            return;
        case Kind::kRequest:
            onRequestResult(event);
            return;
        case Kind::kDialog:
            onDialogResult(event.response);
            return;
    }
}

// The token is stored before the waiting function runs, so that function already works with the
// new one. Without a user id the method stops after asking for the profile; onRequestResult() then
// takes over the upload and the pending command.
void FbUtils::onLogin(const eng::FacebookEvent& event) {
    if (!loggedInThisRun_) onFirstLoginOfRun();
    if (!event.token.empty()) storeToken(event.token);
    runAfterLogin();
    if (!getUserId()) {
        awaitingProfile_ = true;
        sv_.connector.request("me", "GET",
                              {{"fields", "id,name,first_name,last_name,locale,gender"}});
        return;
    }
    uploadInfoToServer();
    runPending();
}

void FbUtils::onFirstLoginOfRun() {
    std::string first = text("fb_first_name");
    toast_.show(first.empty() ? "Logged into FB" : "Logged into FB as " + first,
                timed(colors::kBlue));
    // From 2 up, so that the plural "friends" fits. The number is the one saved from an earlier
    // server answer, as this login's upload has not been sent yet.
    if (int friends = friendsWithApp(); friends >= 2) {
        friendsToastTimer_ =
            sv_.timers.performWithDelay(kFriendsToastDelayMs, [this, friends](int) {
                toast_.show("You have " + std::to_string(friends) + " friends currently playing.",
                            timed(colors::kBlue));
            });
    }
    sv_.services.logEvent("FB login successful");
    eng::Json user = {{"facebook_id", getUserId().value_or("")},
                      {"friend_count", friendsWithApp()}};
    if (std::string gender = text("fb_gender"); !gender.empty())
        user["gender"] = gender.substr(0, 1);
    links_.userEvent(user);
    links_.attributionEvent("fblogin");
    data_["fbNumLogin"] = eng::getInt(data_, "fbNumLogin", 0, INT64_MAX).value_or(0) + 1;
    save();
    if (getUserId()) links_.refreshFriends();
    loggedInThisRun_ = true;
}

void FbUtils::storeToken(const std::string& token) {
    // The token is set in memory first, so a failed write to protected storage is only reported
    // and the current run goes on with it.
    token_ = token;
    if (!sv_.credentials.write(kTokenKey, token))
        eng::consoleLine("The access token could not be kept in " + sv_.credentials.where());
    sv_.connector.setAccessToken(token);
    save();
}

void FbUtils::runAfterLogin() {
    if (!getUserId() || !afterLogin_) return;
    // The slot is emptied before the call because the function may log in again, as the one from
    // startupLogin() does. That login leads back here and would otherwise run the function again.
    std::function<void()> fn = std::move(afterLogin_);
    afterLogin_ = nullptr;
    fn();
}

void FbUtils::runPending() {
    switch (pendingCommand()) {
        case FbCommand::kInviteFriends:
            // Takes away the "Connecting to Facebook..." message before the dialog appears.
            toast_.hide();
            openPendingDialog();
            return;
        case FbCommand::kDelete:
            if (auto id = eng::getString(data_["fbCurrentParams"], "id"))
                sv_.connector.request(*id, "DELETE", {});
            return;
        case FbCommand::kNone:
            return;
    }
}

void FbUtils::openPendingDialog() {
    sv_.connector.showDialog(text("fbCurrentDialogMethod"), paramsOf(data_["fbCurrentParams"]));
}

void FbUtils::onRequestResult(const eng::FacebookEvent& event) {
    // awaitingProfile_ tells a profile answer from the answer to a DELETE. The tests run in order,
    // so takeProfile() changes the record only for a profile answer without an error.
    if (!event.isError && awaitingProfile_ && takeProfile(event.response)) {
        awaitingProfile_ = false;
        save();
        uploadInfoToServer();
        downloadOwnPicture();
        sv_.services.logEvent("fbCalledMe successful");
        // onLogin() stopped before runPending() when the id was missing. This second login finds
        // the id and carries the command out.
        if (pendingCommand() != FbCommand::kNone) login(true);
        runAfterLogin();
        return;
    }
    if (event.isError || awaitingProfile_) {
        awaitingProfile_ = false;
        sv_.services.logEvent("FB API call failure. fbCurrentCommand = " +
                              std::to_string(static_cast<int>(pendingCommand())));
    }
    // Reached by the answer to a DELETE and by failures. The command is dropped in either case, so
    // a failed delete is not repeated.
    clearPending();
}

// Nothing is changed unless the answer holds a usable id. A missing or overlong field leaves the
// value saved before.
bool FbUtils::takeProfile(const std::string& answer) {
    std::optional<eng::Json> profile = eng::parseJson(answer);
    if (!profile || !profile->is_object()) return false;
    std::optional<std::string> id = userIdOf(profile->value("id", eng::Json()));
    if (!id) return false;
    data_["fb_id"] = *id;
    for (const auto& [from, to] : kProfileFields) {
        std::optional<std::string> value = eng::getString(*profile, from);
        if (value && value->size() <= kMaxFieldBytes) data_[to] = *value;
    }
    return true;
}

void FbUtils::onDialogResult(const std::string& result) {
    // On Apple systems -999 in this domain means a cancelled load, not a refusal by the player.
    // The pending command stays recorded here, because openPendingDialog() reads the dialog name
    // and parameters from it.
    if (strings::contains(result, "NSURLErrorDomain") && strings::contains(result, "-999")) {
        if (++dialogRetries_ <= kMaxDialogRetries)
            openPendingDialog();
        else
            toast_.show("Post error; please try again", timed(colors::kRed));
        return;
    }
    if (pendingCommand() == FbCommand::kInviteFriends) {
        int recipients = 0;
        if (strings::contains(result, "&to") || strings::contains(result, "?to")) {
            // Each recipient adds one "to" parameter, and splitting gives one piece more than
            // there are matches. "?request=1&to[0]=7&to[1]=8" splits into three pieces at "&to"
            // and one at "?to", which makes 2 + 0 = 2 recipients.
            recipients = static_cast<int>(strings::split(result, "&to").size() - 1 +
                                          strings::split(result, "?to").size() - 1);
            toast_.show("Sent", timed(colors::kGreen));
            data_["numRequestsSent"] = numRequestsSent() + recipients;
            save();
            sv_.services.logEvent(invitedEvent(recipients));
        } else {
            sv_.services.logEvent("Invite Friends - canceled at fb step");
        }
        // Also called when the player cancels, with 0 recipients. Taking the callback out of its
        // slot makes it run once.
        if (std::function<void(int)> callback = std::exchange(dialogCallback_, nullptr))
            callback(recipients);
    }
    clearPending();
}

void FbUtils::uploadInfoToServer() {
    std::string body =
        "Command=Games_NewUser" + generateFbParams() + "&" + links_.server.commonParameters();
    // An error or a status other than 0 leaves the saved friend count as it was. A good answer
    // without a count sets it to 0.
    links_.server.post(body, [this](const eng::HttpResponse& r) {
        if (r.isError) return;
        std::optional<eng::Json> answer = eng::parseJson(r.body);
        if (!answer || !statusIsZero(*answer)) return;
        data_["fbUploadedToServer"] = true;
        data_["friends_with_app"] =
            eng::getInt(*answer, "friends_with_app", 0, INT32_MAX).value_or(0);
        save();
    });
}

void FbUtils::downloadOwnPicture() {
    std::optional<std::string> id = getUserId();
    if (!id) return;
    eng::HttpRequest request;
    request.url = options_.addresses.graphUrl + "/" + *id + "/picture?width=300&height=300";
    if (token_) request.url += "&access_token=" + eng::percentEncode(*token_);
    // A download still running is cancelled before its handle is overwritten; the callback empties
    // the handle when a download ends.
    if (ownPicture_) sv_.http.cancel(*ownPicture_);
    ownPicture_ = sv_.http.download(request, {&sv_.storage, eng::Area::kDocuments, "me.jpg"},
                                    [this](const eng::HttpResponse&) { ownPicture_.reset(); });
}

void FbUtils::storePicURL(const std::string& userId, const std::string& url) {
    picUrls_[userId] = url;
}

// An address from storePicURL() wins, whatever the size asked for. Otherwise the picture is
// requested at 1.5 times the display size, so a width of 50 asks for 75 pixels.
std::string FbUtils::getPicURL(const std::string& userId, float width, float height) const {
    if (auto it = picUrls_.find(userId); it != picUrls_.end()) return it->second;
    return options_.addresses.graphUrl + "/" + userId +
           "/picture?type=square&width=" + shortest(1.5 * width) +
           "&height=" + shortest(1.5 * height);
}

std::shared_ptr<eng::Group> FbUtils::getFacebookPicAsDisplayObject(const std::string& userOrUrl,
                                                                   std::optional<eng::Color> frame,
                                                                   float width, float height) {
    bool isAddress =
        strings::contains(userOrUrl, "http://") || strings::contains(userOrUrl, "https://");
    std::string url = isAddress ? userOrUrl : getPicURL(userOrUrl, width, height);
    // The hash covers the whole address. The built addresses contain the size, so each size of a
    // user's picture has its own file.
    std::string key = strings::getValloHashText(url);
    std::string file = "fb" + key + ".jpg";
    auto group = std::make_shared<eng::Group>();
    if (std::shared_ptr<eng::Image> picture = utils_.newImageMakeSquare(file, width)) {
        group->insert(picture);
    } else {
        auto placeholder = std::make_shared<eng::Rect>(width, height);
        placeholder->fill = colors::kGray;
        group->insert(placeholder);
        picRequests_[key] = {group, placeholder, width, height};
        // A download already running for this key is left to finish and not started twice.
        if (auto it = picDownloads_.find(key); it == picDownloads_.end()) {
            eng::HttpRequest request;
            request.url = url;
            picDownloads_[key] =
                sv_.http.download(request, {&sv_.storage, eng::Area::kDocuments, file},
                                  [this, key](const eng::HttpResponse& r) { onPicture(key, r); });
        }
    }
    // The outline goes in last and so lies above the picture or placeholder.
    if (frame) {
        auto outline = std::make_shared<eng::Rect>(width, height);
        outline->fill = colors::kNone;
        outline->cornerRadius = 3;
        outline->strokeWidth = 3;
        outline->strokeColor = *frame;
        group->insert(outline);
    }
    return group;
}

void FbUtils::onPicture(const std::string& key, const eng::HttpResponse& response) {
    // The entry goes first, even on failure, so that the next call for this picture can start a
    // new download.
    picDownloads_.erase(key);
    if (response.isError || response.status < 200 || response.status >= 300) return;
    auto it = picRequests_.find(key);
    if (it == picRequests_.end()) return;
    PicRequest pending = it->second;
    std::shared_ptr<eng::Image> picture =
        utils_.newImageMakeSquare("fb" + key + ".jpg", pending.width);
    if (!picture) return;
    std::shared_ptr<eng::Group> group = pending.group.lock();
    std::shared_ptr<eng::DisplayObject> placeholder = pending.placeholder.lock();
    // The group may have been destroyed or the placeholder removed while the download ran, so the
    // swap needs both alive and still joined. Index 0 puts the picture at the bottom, under the
    // outline.
    if (group && placeholder && placeholder->parent() == group.get()) {
        group->remove(*placeholder);
        group->insert(0, picture);
    }
    picRequests_.erase(key);
}

}  // namespace game
