/*
 * Holds the remote settings in the JSON object t, layered from defaults, saved values and the
 * server's answer, and reads them with checks of type and range. The constructor loads the saved
 * document; a 1 ms timer or the first answer, whichever is earlier, then lays the game's defaults
 * and the saved values into t. callServer() starts a request and a timeout, which both end in
 * reportDoneAndSave(), where the first answer sets off the save, analytics, adverts and other
 * services. Saved and server values are taken only for keys that t already has, so the defaults
 * decide which settings exist.
 */
#include "state/settings.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/alert.hpp"
#include "engine/analytics.hpp"
#include "engine/console.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "setup/globals.hpp"
#include "state/saver.hpp"
#include "state/server_requests.hpp"
#include "toolkit/log.hpp"

namespace game {

namespace {

constexpr const char* kDocument = "settings.txt";
// 2^53 - 1, the top of the range in which a double holds every whole number exactly, so a counter
// stays exact even when a JSON reader treats numbers as doubles.
constexpr int64_t kMaxWhole = (int64_t{1} << 53) - 1;
// Fields of savedData that the constructor sets to 0 when they are missing, of the wrong type or
// out of range.
const char* const kCounters[] = {"numServerCalls", "numServerResponses", "lastTimeOfGoodResponse",
                                 "lastTimeShowedDialog", "noDialogStreak"};

// The keys that move coins and the whole numbers each may hold. The server's answer and the saved
// document are checked against this table as their values enter t, and the readers check it again,
// so a value written into t any other way cannot pay out of range either.
struct CoinKey {
    const char* pattern;  // one '*' stands for any run of characters
    int64_t min, max;
};
constexpr int64_t kMaxCoins = 1000000;
// The first matching pattern decides. A coin pack must hold at least 1 coin, while the other
// amounts may be 0.
const CoinKey kCoinKeys[] = {
    {"coins_earned_for_*", 0, kMaxCoins},
    {"coins_from_friends", 0, kMaxCoins},
    {"coins_to_give_away_free", 0, kMaxCoins},
    {"iap_coin_pack_*_coins", 1, kMaxCoins},
    {"cost_for_*", 0, kMaxCoins},
};

// The length test keeps head and tail from sharing characters. "iap_coin_pack_*_coins" needs 14 +
// 6 = 20 characters, so "iap_coin_pack_coins" with 19 is refused, although it begins with the head
// and ends with the tail. The '*' may also stand for nothing.
bool matches(std::string_view pattern, std::string_view key) {
    size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == key;
    std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return key.size() >= head.size() + tail.size() && key.substr(0, head.size()) == head &&
           key.substr(key.size() - tail.size()) == tail;
}

const CoinKey* coinKey(std::string_view key) {
    for (const CoinKey& coin : kCoinKeys)
        if (matches(coin.pattern, key)) return &coin;
    return nullptr;
}

// [min, max] narrowed to the key's coin range, if it has one.
std::pair<int64_t, int64_t> rangeOf(std::string_view key, int64_t min, int64_t max) {
    const CoinKey* coin = coinKey(key);
    if (!coin) return {min, max};
    // The tighter limit wins on each side: getInt() on "cost_for_x" asks for 0 to 1000000 instead
    // of the whole range of int.
    return {std::max(min, coin->min), std::min(max, coin->max)};
}

std::string wholeNumber(int64_t min, int64_t max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// The dialog's buttons open pages in the browser, never anything else the platform could open.
bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// A key missing both here and from the game's own defaults is never filled from the saved document
// or the server, because the loops that merge those walk the keys of t. A new remote setting
// therefore needs an entry even if its default is 0 or empty.
eng::Json Settings::builtInDefaults() {
    eng::Json t = eng::Json::object();
    t["useSSL"] = false;
    for (const char* key : {"flurry_key_ios", "flurry_key_android", "flurry_key_nook",
                            "flurry_key_kindle", "gameanalytics_gamekey", "gameanalytics_secretkey",
                            "gc_ios_leaderboard_id", "gc_android_leaderboard_id"})
        t[key] = "";
    t["kiip_turned_on"] = false;
    for (const char* key : {"kiip_gremlin_license_key", "kiip_app_key_android",
                            "kiip_app_secret_android", "kiip_app_key_ios", "kiip_app_secret_ios"})
        t[key] = "";
    t["appsflyer_turned_on"] = false;
    t["ask_for_rating_freq_mod"] = 12;
    t["allow_rating_optout"] = true;
    t["enableAppTrailersS2S"] = false;
    t["appTrailersAppId"] = "";
    t["appTrailersSSK"] = "";
    t["ads_startup_chance"] = 0;
    t["ads_interstitial_chance"] = 0;
    t["ads_exit_chance"] = 0;
    t["ads_min_seconds_between_interstitials"] = 180;
    t["ads_min_seconds_into_session_before_interstitial"] = 90;
    // Seven providers times three occasions give 21 keys, such as "vungle_exit_share".
    for (const char* provider :
         {"applovin", "vungle", "playhaven", "adbuddiz", "offers", "chartboost", "appnext"})
        for (const char* occasion : {"_startup_share", "_interstitial_share", "_exit_share"})
            t[std::string(provider) + occasion] = 0;
    t["applovin_use_easier_to_close_native_display"] = true;
    t["vungle_enable_sound"] = false;
    for (const char* key :
         {"vungle_appid_android", "vungle_appid_ios", "playhaven_token_android",
          "playhaven_secret_android", "playhaven_token_ios", "playhaven_secret_ios",
          "adbuddiz_apppublisherkey_android", "adbuddiz_apppublisherkey_ios",
          "chartboost_appid_android", "chartboost_signature_android", "chartboost_appid_ios",
          "chartboost_signature_ios", "appnext_placementid_android", "appnext_placementid_ios"})
        t[key] = "";
    t["offers"] = eng::Json::array();
    return t;
}

// defaults_ is copied from t, which works only while t is declared before it in the class: members
// are initialised in the order of their declaration, not of this list.
Settings::Settings(eng::Engine& engine, eng::Alert& alert, Saver& saver, Toast& toast, Log& log,
                   ServerRequests& server, const Config& config,
                   std::function<std::string()> lifetimeParams, std::function<void()> startServices)
    : t(builtInDefaults()),
      engine_(engine),
      alert_(alert),
      saver_(saver),
      toast_(toast),
      log_(log),
      server_(server),
      config_(config),
      lifetimeParams_(std::move(lifetimeParams)),
      startServices_(std::move(startServices)),
      defaults_(t) {
    // A failed load and a document that is not an object both give an empty object, so the code
    // after this can index savedData by name.
    std::optional<eng::Json> loaded = saver_.load(kDocument);
    savedData = loaded && loaded->is_object() ? *loaded : eng::Json::object();
    for (const char* field : kCounters)
        if (!eng::getInt(savedData, field, 0, kMaxWhole)) savedData[field] = 0;
    if (!savedData["t"].is_object()) savedData["t"] = eng::Json::object();
    // A bad stored value is dropped here, so it neither reaches t nor goes back into the file.
    eng::Json& saved = savedData["t"];
    // erase() returns the iterator after the removed entry, so the loop advances exactly once on
    // either branch.
    for (auto it = saved.begin(); it != saved.end();)
        it = acceptable(it.key(), it.value()) ? std::next(it) : saved.erase(it);

    // Until this fires or an answer arrives, t holds just the built-in defaults, and the readers
    // do not see the saved values yet.
    appDefaultsTimer_ = engine_.timers().performWithDelay(1, [this](int) { applyAppDefaults(); });
}

// The timer and request callbacks capture this, so they are cancelled before the members go.
Settings::~Settings() {
    for (eng::TimerHandle timer : {appDefaultsTimer_, timeoutTimer_, gameAnalyticsTimer_})
        engine_.timers().cancel(timer);
    engine_.http().cancel(request_);
}

void Settings::applyAppDefaults() {
    // Reached from the timer and from onAnswer(). The flag turns the second arrival into a no-op,
    // and the cancel stops the timer when the answer came first.
    if (appDefaultsApplied_) return;
    appDefaultsApplied_ = true;
    engine_.timers().cancel(appDefaultsTimer_);
    // Both copies get the game's defaults, but only t gets the saved values, and gets them last so
    // that they win. defaults_ thus stays what read() can fall back on when a value in t is bad.
    addAppSpecificSettings(defaults_);
    addAppSpecificSettings(t);
    overrideDefaultsWithSaved();
}

void Settings::overrideDefaultsWithSaved() {
    const eng::Json& saved = savedData["t"];
    // A saved key that t does not know is left out of t but stays in savedData and is written back
    // with the next save.
    for (auto& [key, value] : t.items()) {
        auto it = saved.find(key);
        if (it != saved.end()) value = *it;
    }
}

// Only coin keys are judged here: 1000001 for "coins_from_friends" is refused. A value of the
// wrong type under another key passes, and is caught by read() when someone asks for it.
bool Settings::acceptable(const std::string& key, const eng::Json& value) const {
    const CoinKey* coin = coinKey(key);
    if (!coin || eng::asInt(value, coin->min, coin->max)) return true;
    reportIgnored(key, wholeNumber(coin->min, coin->max));
    return false;
}

void Settings::reportIgnored(const std::string& key, const std::string& wants) const {
    // insert() reports false for a key seen before, so each key gives one console line per
    // Settings object however often it is read.
    if (!reported_.insert(key).second) return;
    eng::consoleLine("_settings: ignored " + key + ": it takes " + wants);
}

// Reading t: most of the server's values arrive unchecked, so every reader checks type and range,
// and a bad value counts as absent rather than as the caller's own number.
template <typename T, typename Check, typename Wants>
T Settings::read(const std::string& key, T fallback, Check check, Wants wants) const {
    // Looks in t, then in defaults_, and only then takes the caller's number. If t holds the text
    // "soon" for "ads_exit_chance", getInt("ads_exit_chance", 5) logs the key and returns the
    // built-in 0, not 5.
    if (const eng::Json* value = eng::getField(t, key)) {
        if (std::optional<T> good = check(*value)) return *good;
        reportIgnored(key, wants());
    }
    if (const eng::Json* value = eng::getField(defaults_, key))
        if (std::optional<T> good = check(*value)) return *good;
    return fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
    // The limits passed are those of int and the fallback is an int, so the cast cannot lose
    // anything.
    return static_cast<int>(
        readWhole(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t Settings::getInt64(const std::string& key, int64_t fallback) const {
    return readWhole(key, fallback, -kMaxWhole, kMaxWhole);
}

int64_t Settings::readWhole(const std::string& key, int64_t fallback, int64_t min,
                            int64_t max) const {
    // Narrowed before both lambdas capture the limits, so the check and the logged message agree.
    // The fallback itself is not checked: a caller's -1 for an absent coin key comes back as -1.
    std::tie(min, max) = rangeOf(key, min, max);
    return read<int64_t>(
        key, fallback, [min, max](const eng::Json& v) { return eng::asInt(v, min, max); },
        [min, max] { return wholeNumber(min, max); });
}

double Settings::getNumber(const std::string& key, double fallback) const {
    // Coin keys take the whole-number path, so their limits hold here just as they do for
    // getInt().
    if (coinKey(key)) return static_cast<double>(readWhole(key, fallback, -kMaxWhole, kMaxWhole));
    constexpr double kMax = std::numeric_limits<double>::max();
    return read<double>(
        key, fallback, [](const eng::Json& v) { return eng::asDouble(v, -kMax, kMax); },
        [] { return std::string("a number"); });
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    return read<bool>(key, fallback, eng::asBool, [] { return std::string("true or false"); });
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    return read<std::string>(key, fallback, eng::asString, [] { return std::string("a text"); });
}

// Gives the raw value from t without a check, and a shared null when the key is absent; defaults_
// is not consulted. The reference points into t, so it should not be kept across a change of the
// settings.
const eng::Json& Settings::get(const std::string& key) const {
    static const eng::Json kNull;
    const eng::Json* value = eng::getField(t, key);
    return value ? *value : kNull;
}

int64_t Settings::numServerCalls() const {
    return eng::getInt(savedData, "numServerCalls", 0, kMaxWhole).value_or(0);
}

int64_t Settings::lastTimeShowedDialog() const {
    return eng::getInt(savedData, "lastTimeShowedDialog", 0, kMaxWhole).value_or(0);
}

int64_t Settings::noDialogStreak() const {
    return eng::getInt(savedData, "noDialogStreak", 0, kMaxWhole).value_or(0);
}

SettingsFacts Settings::facts() const {
    // The order must follow the fields of SettingsFacts. The last three are all int64_t, so a swap
    // would compile and send the counters under each other's names.
    return {getBool("useSSL", false), numServerCalls(), lastTimeShowedDialog(), noDialogStreak()};
}

// Stops at kMaxWhole instead of passing it, because the constructor would take a larger stored
// value for a bad one and reset the counter to 0.
void Settings::incrementCounter(const char* field) {
    int64_t value = eng::getInt(savedData, field, 0, kMaxWhole).value_or(0);
    savedData[field] = value < kMaxWhole ? value + 1 : value;
}

void Settings::callServer(std::function<void()> done, CallServerOptions options) {
    toast_.show(options.initMsg, options.style);
    startMs_ = engine_.clock().nowMs();
    // Counted before the address is built, so the number sent includes this call: 4 earlier calls
    // give nsc=5. The new count reaches the file only with the save in reportDoneAndSave().
    incrementCounter("numServerCalls");
    done_ = std::move(done);

    std::string url = server_.getURL("GET") + "?Command=Games_GetSettings2&game=" + kAppId + "&" +
                      server_.getParametersForServer() + lifetimeParams_();
    eng::HttpRequest request;
    request.url = url;
    request.headers = {{"Accept-Language", "en-US"}};
    // A transport error ends like a timeout, with no status, so the caller's callback runs without
    // the startup work.
    request_ = engine_.http().request(request, [this](const eng::HttpResponse& response) {
        if (response.isError)
            reportDoneAndSave(std::nullopt, nullptr);
        else
            onAnswer(response.status, response.body);
    });
    // The timeout does not cancel the request. An answer that comes later is still merged and
    // saved, and still starts the services.
    timeoutTimer_ = engine_.timers().performWithDelay(
        kTimeoutMs, [this](int) { reportDoneAndSave(std::nullopt, nullptr); });
}

void Settings::onAnswer(int status, const std::string& body) {
    // An answer that beats the 1 ms timer still lands on top of the game's defaults.
    applyAppDefaults();
    std::optional<eng::Json> answer = eng::parseJson(body);
    // An answer that is not a JSON object still counts as an answer: its status goes on with a
    // null record, so startup proceeds on the values t already has, while the response counter and
    // the time of the last good response stay as they were.
    const bool isRecord = answer && answer->is_object();
    if (isRecord) {
        overrideSavedWithServerValues(*answer);
        incrementCounter("numServerResponses");
        savedData["lastTimeOfGoodResponse"] = engine_.clock().wallSeconds();
    }
    reportDoneAndSave(status, isRecord ? &*answer : nullptr);
}

// t and the saved copy change together, so the next run starts from what this one used. A key that
// the answer omits, or whose value is refused, keeps its earlier value: 2000000 for
// "coins_to_give_away_free" changes nothing.
void Settings::overrideSavedWithServerValues(const eng::Json& answer) {
    eng::Json& saved = savedData["t"];
    for (auto& [key, value] : t.items()) {
        auto it = answer.find(key);
        if (it == answer.end() || !acceptable(key, *it)) continue;
        value = *it;
        saved[key] = *it;
    }
}

// The common end of an answer, an error and a timeout; an empty status means that no answer came.
// The first answer sets succeeded_, and whatever arrives after it is only logged. A timeout leaves
// succeeded_ false, so a later answer can still do the startup work, but done_ has been used up by
// then and the caller is told just once.
void Settings::reportDoneAndSave(std::optional<int> status, const eng::Json* answer) {
    engine_.timers().cancel(timeoutTimer_);
    if (succeeded_) {
        log_.show(status ? "_settings: got multiple server responses"
                         : "_settings: got timeout after success");
        return;
    }
    // Only the waiting toast is ours to hide; a late answer must not hide a toast of the title.
    if (done_) toast_.hide();
    if (status) {
        succeeded_ = true;
        latencyMs_ = engine_.clock().nowMs() - startMs_;
        startAnalytics();
        const bool dialogShown = showDialogIfAny(answer);
        if (dialogShown)
            savedData["lastTimeShowedDialog"] = engine_.clock().wallSeconds();
        else
            incrementCounter("noDialogStreak");
        // The merged settings, the counters and the dialog time are all in savedData by now, so
        // one save covers them.
        saver_.save(savedData, kDocument);
        // The providers are set up before a startup ad is considered, and that ad is held back
        // when a dialog is already on the screen.
        if (adverts_) {
            adverts_->initAdProviders();
            if (!dialogShown) adverts_->possiblyShowStartupAd();
        }
        if (getBool("enableAppTrailersS2S", false)) sendAppTrailersNotice();
        startServices_();
    }
    if (done_) {
        // Moved out and cleared before the call, so done() may itself call callServer() and its
        // new callback is not wiped afterwards. The explicit null is needed because a moved-from
        // std::function need not be empty.
        std::function<void()> done = std::move(done_);
        done_ = nullptr;
        done();
    }
}

void Settings::startAnalytics() {
    const Platform& platform = config_.platform;
    const DeviceGlobals& device = config_.device;
    std::string key;
    // Later lines win: a Kindle or Nook that also counts as Android uses its own key, and does not
    // go back to the Android one if its own is empty.
    if (platform.android) key = getString("flurry_key_android");
    if (platform.ios) key = getString("flurry_key_ios");
    if (device.kindle) key = getString("flurry_key_kindle");
    if (device.nook) key = getString("flurry_key_nook");
    eng::Analytics& analytics = engine_.analytics();
    if (!key.empty()) {
        analytics.start(key);
        analytics.logEvent("Startup");
    }

    const std::string gameKey = getString("gameanalytics_gamekey");
    if (gameKey.empty()) return;
    analytics.configureGameAnalytics(eng::GameAnalyticsOptions{});
    const std::string secretKey = getString("gameanalytics_secretkey");
    // The keys are copied into the callback, and the handle is kept so that the destructor can
    // cancel the start.
    gameAnalyticsTimer_ = engine_.timers().performWithDelay(1, [this, gameKey, secretKey](int) {
        engine_.analytics().startGameAnalytics(gameKey, secretKey, appBuildName());
    });
}

// The server may ask for a message with two buttons, each opening a page in the browser.
bool Settings::showDialogIfAny(const eng::Json* answer) {
    // Returns whether an alert was shown, which decides both the dialog bookkeeping and the
    // startup ad. A "dialog" field that is absent, null or false means no; the texts and addresses
    // are read from the answer itself, not from inside that field.
    if (!answer) return false;
    const eng::Json* dialog = eng::getField(*answer, "dialog");
    if (!dialog || dialog->is_null() || *dialog == false) return false;
    auto text = [answer](const char* key, const char* fallback) {
        return eng::getString(*answer, key).value_or(fallback);
    };
    // Copied into the button callback, because the parsed answer is a local of onAnswer() and is
    // gone by the time the player presses anything.
    std::optional<std::string> urls[2] = {eng::getString(*answer, "positiveURL"),
                                          eng::getString(*answer, "negativeURL")};
    alert_.show(text("title", ""), text("description", ""),
                {text("positiveButton", "OK"), text("negativeButton", "Cancel")},
                [this, urls](int button) {
                    // Buttons count from 1: button 1 takes urls[0], the positive address, and
                    // button 2 takes urls[1]. Other numbers, and a missing or non-web address,
                    // open nothing.
                    if (button < 1 || button > 2) return;
                    const std::optional<std::string>& url = urls[button - 1];
                    if (url && isWebAddress(*url)) engine_.services().openURL(*url);
                });
    return true;
}

void Settings::sendAppTrailersNotice() {
    const bool android = config_.platform.android;
    std::string url = "http://" + server_.hosts().appTrailers + "/" +
                      (android ? "redeem_android.php?uuid=" : "redeem.php?mac_addr=") +
                      config_.device.uuid + "&appid=" + getString("appTrailersAppId") +
                      "&ssk=" + getString("appTrailersSSK");
    eng::HttpRequest request;
    request.url = url;
    request.headers = {{"Accept-Language", "en-US"}};
    // The answer is not used, and the callback captures nothing, so this request may outlive the
    // Settings object and is not cancelled in the destructor.
    engine_.http().request(request, [](const eng::HttpResponse&) {});
}

}  // namespace game
