// The App: owns the engine and one instance of every module, created in the load order of
// start-up, and runs the entry sequence. Modules reach one another through it; there are no hidden
// globals, so a test can build a fresh App in a temporary documents folder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ad_network.hpp"
#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "gameplay/current_puzzle.hpp"
#include "menus/scene_title.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "startup/command_line.hpp"
#include "state/server_requests.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/state_report.hpp"

namespace game {

struct Gamedata;
struct Pack;
struct Thing;
class Bsi;
class Ads;
struct CoinNotices;
class AndroidBackButton;
class Buttons;
class CoinsPopup;
class FacebookSession;
class FbUtils;
class Fonts;
class FrameRate;
class GamenetworkUtils;
class FbApprequestsPopup;
class FbFriends;
struct GameServerCommands;
class HintsPopup;
class Language;
class Log;
class Ltv;
struct LtvListeners;
class AppsflyerUtils;
class GamethriveUtils;
class KiipUtils;
class Particles;
class Pex;
class NotificationUtils;
class Offers;
class Popups;
class Progress;
class Rating;
class Saver;
class ScoreReport;
class ServerRequests;
class Scroller;
class Settings;
class SmartFileLoader;
class Sounds;
class SponsorpayUtils;
class SuccessOverlay;
class Toast;
class Pulses;
class TextEffects;
class Utils;
class UtilsRandom;
class Widgets;

struct AppOptions {
    LaunchOptions launch;
    eng::EngineOptions engine;
    // The ad networks' clients, for tests; empty: the sandbox clients on a phone, none on a
    // desktop.
    std::function<std::unique_ptr<eng::AdNetworks>(eng::Engine&)> adNetworks;
};

class App {
    // Declared first, so the engine outlives every module below (members go last-declared first).
    AppOptions options_;
    RandomSource random_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::Alert> alert_;
    std::unique_ptr<eng::AdNetworks> adNetworks_;

  public:
    // Null, with a plain message, when the engine cannot start (no display, bad options).
    static std::unique_ptr<App> create(AppOptions options, std::string* error);
    // The scenes go first, then the modules they use, then the engine the modules hold listeners
    // and timers in.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    eng::Engine& engine() { return *engine_; }
    eng::Alert& alert() { return *alert_; }
    // Every random draw of the game.
    RandomSource& random() { return random_; }

    // Game-wide values.
    LaunchOptions launchArgs;
    Config config;
    ScreenMetrics screen;
    Skin skin;
    std::unique_ptr<Gamedata> gamedata;
    CurrentPuzzle current;
    TitleState titleState;
    ServerHosts hosts;                           // where requests go; fixed for the run
    std::optional<AdvertisingId> advertisingId;  // _Ad_Id and _Ad_Tracking_Enabled, from the ads

    // The shared modules, in load order.
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Log> log;
    std::unique_ptr<Saver> saver;
    std::unique_ptr<Bsi> bsi;
    std::unique_ptr<Sounds> sounds;
    std::unique_ptr<Toast> toast;
    std::unique_ptr<Utils> utils;
    std::unique_ptr<Pulses> pulses;
    std::unique_ptr<TextEffects> textEffects;
    std::unique_ptr<Buttons> buttons;
    std::unique_ptr<Widgets> widgets;
    std::unique_ptr<FrameRate> frameRate;
    std::unique_ptr<UtilsRandom> utilsRandom;
    std::unique_ptr<Particles> particles;
    std::unique_ptr<Pex> pex;
    std::unique_ptr<Popups> popups;
    std::unique_ptr<ServerRequests> server;
    std::unique_ptr<SmartFileLoader> smartFileLoader;
    std::unique_ptr<Language> language;
    std::unique_ptr<Scroller> scroller;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Rating> rating;
    std::unique_ptr<FbUtils> fbUtils;
    std::unique_ptr<FbFriends> fbFriends;
    std::unique_ptr<FbApprequestsPopup> fbApprequestsPopup;
    std::unique_ptr<Ltv> ltv;
    std::unique_ptr<Offers> offers;
    std::unique_ptr<Ads> ads;
    std::unique_ptr<SponsorpayUtils> sponsorpayUtils;
    std::unique_ptr<GamethriveUtils> gamethriveUtils;
    std::unique_ptr<KiipUtils> kiipUtils;
    std::unique_ptr<AppsflyerUtils> appsflyerUtils;
    std::unique_ptr<AndroidBackButton> androidBackButton;
    std::unique_ptr<GamenetworkUtils> gamenetworkUtils;
    // The game's own modules.
    std::unique_ptr<ScoreReport> scoreReport;
    std::unique_ptr<Progress> progress;
    std::unique_ptr<HintsPopup> hintsPopup;
    std::unique_ptr<SuccessOverlay> successOverlay;
    std::unique_ptr<NotificationUtils> notificationUtils;
    std::unique_ptr<CoinsPopup> coinsPopup;

    // The social session as the modules beside it see it.
    FacebookSession& facebookSession();

    // What automation's "state" reports: each module adds its own fields.
    void addStateProvider(std::function<void(eng::Json&)> provider);
    eng::Json state();

    // The entry sequence: everything before the first frame.
    void main();

    // Only the shared modules, in load order, without the entry sequence (for tests of modules).
    void loadModules();
    // How the settings and value tracking reach the services above them, and those services
    // (the fuzzers make all of them again between inputs).
    std::function<void()> startServicesAfterSettings();
    LtvListeners ltvListeners();
    void loadServices();

  private:
    explicit App(AppOptions options);

    StateReport stateReport_;
    bool toldUnreadable_ = false;

    bool startEngine(std::string* error);
    void loadAds();
    // Tells the player of saved progress that cannot be read or saved, and retries failed saves
    // every frame and at quit.
    void watchSaves();
    // The window's place goes to window.txt as the game ends, for the next run to open at.
    void keepWindowPlace();
    // A red toast when an address the player asked for cannot be opened.
    void sayBrowserFailures();
    // The coin toasts of the progress module.
    CoinNotices coinNotices();
    void configure();
    // The social session, with what it calls in the modules around it.
    void makeFbUtils();
    void loadGameNetwork();
    void loadFriends();
    // The game server's form commands, for the modules that do not see the App.
    GameServerCommands gameServerCommands();
    void registerScenes();
    // After a solve, and each time the title has appeared: at most one of an advert and the
    // rating question.
    void advertOrRatingTurn();
    // The reminder text of --launch-notification, when it was given (maybe empty).
    std::optional<std::string> launchNotificationOnCommandLine() const;
    void onSettingsDone();
    void writeNewDocumentsAfterThisFrame();
    // --pack N: straight to a puzzle of that pack; false for a number that names none.
    bool openPack(int number);
};

}  // namespace game
