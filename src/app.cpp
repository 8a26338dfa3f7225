/*
 * Builds the game's modules in dependency order, joins them with callbacks and takes the player
 * from launch to the first screen. create() brings up the engine; main() then loads the modules,
 * registers the scenes and asks the server for the settings, and the answer opens a pack, the
 * showcase or the title. Modules made early reach later ones through lambdas that look up the
 * App's members when called, so these must not run before loadModules has finished. Saves of new
 * documents are held during the start and written one frame after the first screen is made.
 */
#include "app.hpp"

#include <algorithm>

#include "ads/ads.hpp"
#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "engine/console.hpp"
#include "engine/sandbox_ad_network.hpp"
#include "engine/web_facebook.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scene_question.hpp"
#include "gameplay/success_overlay.hpp"
#include "menus/scene_choose_pack.hpp"
#include "menus/scene_title.hpp"
#include "rewards/appsflyer_utils.hpp"
#include "rewards/coins_popup.hpp"
#include "rewards/gamethrive_utils.hpp"
#include "rewards/kiip_utils.hpp"
#include "rewards/notification_utils.hpp"
#include "rewards/offers.hpp"
#include "rewards/rating.hpp"
#include "rewards/sponsorpay_utils.hpp"
#include "setup/globals.hpp"
#include "social/fb_addresses.hpp"
#include "social/fb_apprequests_popup.hpp"
#include "social/fb_friends.hpp"
#include "social/fb_utils.hpp"
#include "social/gamenetwork_utils.hpp"
#include "startup/android_back_button.hpp"
#include "state/bsi.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/score_report.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "state/smart_file_loader.hpp"
#include "state/window_place.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/frame_rate.hpp"
#include "toolkit/log.hpp"
#include "toolkit/particles.hpp"
#include "toolkit/pex.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/scroller.hpp"
#include "toolkit/showcase.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/text_effects.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"
#include "toolkit/utils_random.hpp"
#include "toolkit/widgets.hpp"

namespace game {

// launchArgs is copied out of options_, so options_ has to be declared first in the class, as
// members are initialised in declaration order. The host overrides are applied here because
// startEngine already builds the Facebook addresses from hosts.site.
App::App(AppOptions options) : options_(std::move(options)), launchArgs(options_.launch) {
    hosts = defaultServerHosts();
    if (!launchArgs.server.empty()) hosts.gameServer = hostOfAddress(launchArgs.server);
    if (!launchArgs.site.empty()) hosts.site = hostOfAddress(launchArgs.site);
}

App::~App() {
    // The scenes hold references to the modules, so they go while every module still exists. The
    // null tests serve an App whose engine failed to start or whose modules were never loaded.
    if (engine_) engine_->scenes().clear();
    // Last chance for a failed save, after every exit listener (the screens save there) has run.
    if (saver) saver->writeHeld();
    if (saver && engine_) saver->retryPending(engine_->getTimer(), true);
}

// On failure the half-made App is destroyed on return and the caller gets null, with `error`
// handed on to the engine to fill.
std::unique_ptr<App> App::create(AppOptions options, std::string* error) {
    std::unique_ptr<App> app(new App(std::move(options)));
    if (!app->startEngine(error)) return nullptr;
    return app;
}

bool App::startEngine(std::string* error) {
    // The engine asks for the window's place before loadModules has made the App's saver, so the
    // default reader makes a short-lived one on the storage it is given. A reader supplied in the
    // options is kept.
    if (!options_.engine.windowPlace) {
        options_.engine.windowPlace = [](eng::Storage& storage) {
            Saver saver(storage);
            return loadWindowPlace(saver);
        };
    }
    // Addresses that came with an app id are left alone. The result stays in options_, from where
    // makeFbUtils passes the same addresses on to the session.
    if (options_.engine.facebook.appId.empty())
        options_.engine.facebook = facebookAddresses(
            {launchArgs.facebookAppId, launchArgs.facebookDialog, launchArgs.facebookGraph},
            hosts.site);
    engine_ = eng::Engine::create(options_.engine, error);
    if (!engine_) return false;
    SceneTitle::decodeAhead(engine_->video());
    alert_ = std::make_unique<eng::Alert>(engine_->stage(), engine_->video());
    // A factory in the options replaces the device's own choice of ad networks.
    adNetworks_ = options_.adNetworks ? options_.adNetworks(*engine_)
                                      : eng::deviceAdNetworks(engine_->device(), engine_->stage(),
                                                              engine_->video(), engine_->timers());
    configure();
    return true;
}

// The configuration step: the logical screen and the platform and device globals.
void App::configure() {
    config = game::configure(engine_->device());
}

// The order of these lines is the dependency order: a constructor given *module needs that module
// made already, while one given a lambda may reach a module made further down. Moving a line up
// can therefore dereference a null pointer without any complaint from the compiler.
void App::loadModules() {
    eng::Engine& e = *engine_;
    gamedata = std::make_unique<Gamedata>();
    fonts = std::make_unique<Fonts>(config.platform.name);
    log = std::make_unique<Log>(e.video(), e.stage(), e.transitions(), *fonts, config, screen);
    eng::WindowMetrics m = e.video().metrics();
    screen = setScreenGlobals(m.originX, m.originY, config);
    saver = std::make_unique<Saver>(e.storage());
    // The modules' first saves of new documents (their defaults: nothing of the player's yet)
    // wait for the first screen to be drawn.
    saver->holdNewDocuments();
    keepWindowPlace();
    watchSaves();
    bsi = std::make_unique<Bsi>(*saver, e.clock());
    sounds = std::make_unique<Sounds>(e.audio(), e.clock(), e.timers(), e.transitions(),
                                      e.services(), *saver, random_, config);
    toast = std::make_unique<Toast>(stateReport_, e.video(), e.stage(), e.timers(), e.transitions(),
                                    *fonts, *sounds, skin, config, screen);
    sayBrowserFailures();
    utils = std::make_unique<Utils>(e, random_, screen);
    pulses = std::make_unique<Pulses>(e.transitions());
    textEffects = std::make_unique<TextEffects>(e.video(), e.timers(), *fonts, *sounds);
    buttons = std::make_unique<Buttons>(e.video(), e.stage(), e.timers(), e.clock(), *fonts,
                                        *sounds, skin, screen);
    widgets = std::make_unique<Widgets>(*engine_, *sounds, *fonts);
    frameRate = std::make_unique<FrameRate>(e, *saver, *log, screen);
    utilsRandom = std::make_unique<UtilsRandom>([this](int64_t n) { return random_.uniform(n); });
    pex = std::make_unique<Pex>(e.storage());
    particles = std::make_unique<Particles>(e, *pex, random_);
    popups = std::make_unique<Popups>(stateReport_, e.video(), e.stage(), *buttons, *fonts, skin,
                                      screen);
    // settings is made a few lines below, so nothing may ask for its facts until then; the lambda
    // reads the pointer only when called.
    server = std::make_unique<ServerRequests>(e.http(), hosts, config, *bsi, *log, advertisingId,
                                              [this] { return settings->facts(); });
    smartFileLoader = std::make_unique<SmartFileLoader>(e, *toast, *server);
    language = std::make_unique<Language>(*saver, *smartFileLoader, *log, config);
    scroller = std::make_unique<Scroller>(e.transitions(), e.clock(), screen);
    // Both callbacks lead to modules that do not exist yet: ltv, and the two services that start
    // after the settings. They are in place by the time main() calls the server.
    settings = std::make_unique<Settings>(
        e, *alert_, *saver, *toast, *log, *server, config,
        [this] { return ltv->generateParamsString(); }, startServicesAfterSettings());
    rating = std::make_unique<Rating>(*engine_, *alert_, *saver, *settings, [this] {
        return server->siteURL(kAppId + "_rate_this.jsp") + "?" + server->getParametersForServer();
    });
    addStateProvider([this](eng::Json& state) { state["rating"] = rating->record().toJson(); });
    addStateProvider(
        [this](eng::Json& state) { describeNotifications(engine_->services(), state); });
    // The session comes before the friends and before value tracking, which both take *fbUtils.
    makeFbUtils();
    loadFriends();
    ltv = std::make_unique<Ltv>(*saver, e.timers(), e.analytics(), *server, *settings, *fbUtils,
                                ltvListeners());
    loadServices();
    loadAds();
    androidBackButton = std::make_unique<AndroidBackButton>(*engine_, *alert_, *popups, *ads);
    loadGameNetwork();
    scoreReport = std::make_unique<ScoreReport>(*server, *settings, *toast, *popups);
    progress = std::make_unique<Progress>(*saver, e.clock(), *gamedata, *ltv, *scoreReport, random_,
                                          stateReport_, coinNotices());
    // Asked afresh at each call, so a login or logout after the start is seen. Without a user the
    // id is an empty string.
    progress->facebookIdentity = [this] {
        return FacebookIdentity{fbUtils->isLoggedIn(), fbUtils->getAppId(),
                                fbUtils->getUserId().value_or("")};
    };
    hintsPopup =
        std::make_unique<HintsPopup>(*engine_, screen, skin, *buttons, *settings, *widgets);
    successOverlay = std::make_unique<SuccessOverlay>(*engine_, *sounds);
    notificationUtils = std::make_unique<NotificationUtils>(*engine_, *settings, *progress,
                                                            launchNotificationOnCommandLine());
    coinsPopup = std::make_unique<CoinsPopup>(ShopModules{
        *widgets, screen, skin, *buttons, *progress, *settings, *rating, facebookSession()});
    // Ends the holding for later saves only; what has been held so far stays unwritten until
    // writeHeld().
    saver->stopHolding();
}

// The flag itself has to stand among the arguments: a text in launchArgs.launchNotification
// without it is not passed on.
std::optional<std::string> App::launchNotificationOnCommandLine() const {
    const auto& args = launchArgs.args;
    if (std::find(args.begin(), args.end(), "--launch-notification") == args.end())
        return std::nullopt;
    return launchArgs.launchNotification;
}

// The rating popup gets the turn only when no interstitial was shown, so the player does not meet
// both at once. The title and the question scene share this rule by calling it.
void App::advertOrRatingTurn() {
    if (!ads->possiblyShowInterstitial()) rating->checkForRatingPopup();
}

// The offers and the ad rotation, which seeds the random source as it loads; the settings answer
// and the back key (made after it) reach the rotation through its interface.
void App::loadAds() {
    offers = std::make_unique<Offers>(*engine_, *alert_, *settings, *ltv, *popups, random_, screen);
    // The two callbacks below refer to this object and not to the `offers` pointer, so the offers
    // must not be replaced while the rotation can still call them.
    Offers& house = *offers;
    ads = std::make_unique<Ads>(
        *engine_, random_, launchArgs.seed, *saver, config, *settings, *bsi, *ltv,
        HouseOffers{[&house] { house.init(); }, [&house] { return house.showAd(); }}, *adNetworks_);
    advertisingId = ads->advertisingId();
    // The settings were made before the rotation and can be given it only now; this has to precede
    // main()'s call to the server, whose answer uses it.
    settings->setAdverts(*ads);
    sponsorpayUtils = std::make_unique<SponsorpayUtils>(
        *settings, config.platform, engine_->offerWall(),
        SponsorpayKeys{
            {build_keys::SPONSORPAY_APP_ID_ANDROID, build_keys::SPONSORPAY_SECURITY_TOKEN_ANDROID},
            {build_keys::SPONSORPAY_APP_ID_IOS, build_keys::SPONSORPAY_SECURITY_TOKEN_IOS}},
        OfferWallPlayer{config.device.uuid, advertisingId ? advertisingId->id : ""});
    addStateProvider([this](eng::Json& state) { state["ads"] = ads->describe(); });
}

// Both services are loaded right after value tracking, before any settings answer can come.
std::function<void()> App::startServicesAfterSettings() {
    // Only wraps the calls: both pointers are still null when loadModules asks for this function.
    return [this] {
        kiipUtils->init();
        appsflyerUtils->init();
    };
}

// Both callbacks use services that loadServices makes after value tracking, so Ltv may call them
// only once loading is over.
LtvListeners App::ltvListeners() {
    LtvListeners told;
    told.adEvent = [this](const std::string& event, const std::string& value) {
        appsflyerUtils->sendTrackingWithEvent(event, value);
    };
    told.reported = [this] { gamethriveUtils->doCommonTags(); };
    return told;
}

// The push, reward and attribution services, after value tracking as in the load order (the
// attribution service comes before the offers here: neither reaches the other).
void App::loadServices() {
    eng::Engine& engine = *engine_;
    gamethriveUtils =
        std::make_unique<GamethriveUtils>(engine.pushService(), *alert_, *log, *bsi, *ltv,
                                          PushKeys{kGamethriveAppKey, kGoogleProjectNumber});
    kiipUtils = std::make_unique<KiipUtils>(*settings, config.platform, engine.rewardService());
    appsflyerUtils = std::make_unique<AppsflyerUtils>(
        *settings, config.platform, *log, engine.attribution(),
        AttributionKeys{build_keys::APPSFLYER_DEV_KEY, kAppleAppId});
}

// The friends list and the friend request popup, on the social session.
void App::loadFriends() {
    // The Facebook parameters are generated at each request rather than stored, so they follow the
    // session's current state.
    fbFriends = std::make_unique<FbFriends>(*saver, engine_->clock(), gameServerCommands(),
                                            [this] { return fbUtils->generateFbParams(); });
    fbApprequestsPopup = std::make_unique<FbApprequestsPopup>(
        FbApprequestsPopup::Parts{*engine_, *popups, *buttons, *toast, *utils, skin, screen},
        *fbUtils, gameServerCommands());
    addStateProvider(
        [this](eng::Json& state) { state["appRequests"] = fbApprequestsPopup->stateJson(); });
}

// Gives a module the two things it needs from the game server, posting a command and the common
// parameters, without a dependency on ServerRequests. Both look up `server` when called.
GameServerCommands App::gameServerCommands() {
    return {
        [this](const std::string& body, std::function<void(const eng::HttpResponse&)> onAnswer) {
            server->postCommand(body, std::move(onAnswer));
        },
        [this] { return server->getParametersForServer(); }};
}

void App::loadGameNetwork() {
    // A platform that is neither Android nor iOS gets kNone, with which the game network's calls
    // do nothing.
    GameNetworkPlatform platform = config.platform.android ? GameNetworkPlatform::kAndroid
                                   : config.platform.ios   ? GameNetworkPlatform::kIos
                                                           : GameNetworkPlatform::kNone;
    gamenetworkUtils = std::make_unique<GamenetworkUtils>(*engine_, *saver, engine_->gameNetwork(),
                                                          platform, kDontLoginToGpgsOnFirstRun);
    addStateProvider([this](eng::Json& state) { state["gn"] = gamenetworkUtils->stateJson(); });
}

void App::watchSaves() {
    saver->setOnUnreadable([this](const std::string&) {
        // Several documents may turn out unreadable in one run; the player is told about the first
        // only.
        if (toldUnreadable_) return;
        toldUnreadable_ = true;
        alert_->show("Saved progress unreadable",
                     "Your saved progress could not be read; nothing will be saved this time.",
                     {"OK"}, nullptr);
    });
    saver->setOnSaveFailing([this] {
        // The saver is watched before the toast module is made, so a save failing in between has
        // nothing to show its message with and passes silently.
        if (!toast) return;
        ToastOptions style;
        style.textColor = colors::kRed;
        style.time = 4000;
        toast->show("Progress cannot be saved. Is the disk full?", style);
    });
    // A save that failed gets another chance as the frames go by, and a last one from the exit
    // listener below, when no further frame will come.
    engine_->addFrameListener([this](const eng::FrameEvent& frame) {
        if (saver) saver->retryPending(frame.timeMs);
    });
    engine_->addAppListener([this](eng::AppEvent event) {
        if (event == eng::AppEvent::kExit && saver) saver->retryPending(engine_->getTimer(), true);
    });
}

// The place is written only at exit, and startEngine's default reader picks it up at the next
// launch. When the video gives no place, nothing is written and the saved one stays.
void App::keepWindowPlace() {
    engine_->addAppListener([this](eng::AppEvent event) {
        if (event != eng::AppEvent::kExit) return;
        if (auto place = engine_->video().windowPlace()) saveWindowPlace(*saver, *place);
    });
}

CoinNotices App::coinNotices() {
    // A local helper, so both callbacks capture it by value; a reference would dangle once this
    // function returns.
    auto toastIn = [this](eng::Color color, double ms, const std::string& text) {
        ToastOptions style;
        style.textColor = color;
        style.time = ms;
        toast->show(text, style);
    };
    return {[toastIn] { toastIn(colors::kRed, 2000, "Coin limit reached"); },
            [toastIn](int64_t coins) {
                toastIn(colors::kGreen, 3000, "You received " + std::to_string(coins) + " coins");
            }};
}

// Needs no test for a null toast, unlike the saver's message, because loadModules calls it after
// making the toast.
void App::sayBrowserFailures() {
    engine_->services().setOnOpenFailed([this](const std::string&) {
        ToastOptions style;
        style.textColor = colors::kRed;
        style.time = 2000;
        toast->show("Could not open the browser", style);
    });
}

// The factories run when a scene is opened, not here, and pass references to the App's modules and
// to `current`. A scene must therefore not outlive the App's modules.
void App::registerScenes() {
    auto& scenes = engine_->scenes();
    scenes.registerScene("scene_title", [this] {
        return std::make_unique<SceneTitle>(
            TitleModules{*engine_, screen, config, skin, current, *gamedata, titleState, *progress,
                         *settings, *sounds, *utils, *pulses, *buttons, *popups, facebookSession(),
                         *fbApprequestsPopup, [this] { advertOrRatingTurn(); },
                         [this] {
                             // Put together when the title asks for it, so the parameters are
                             // those of that moment.
                             return server->siteURL(kAppId + "_more_apps.jsp") + "?" +
                                    server->getParametersForServer();
                         }});
    });
    scenes.registerScene("scene_choose_level", [this] {
        return std::make_unique<SceneChoosePack>(
            ChooserModules{*engine_, screen, current, *gamedata, *progress, *settings, *sounds,
                           *toast, *utils, *widgets, *coinsPopup, *notificationUtils, *rating});
    });
    scenes.registerScene(SceneQuestion::kName, [this] {
        QuestionRewards rewards;
        // Turns the yes or no of the claim into the coins to hand out; 0 means there was no gift
        // to claim.
        rewards.claimReturnGift = [this]() -> int64_t {
            return notificationUtils->claimReturnGift() ? kReturnGiftCoins : 0;
        };
        rewards.afterSolve = [this] { advertOrRatingTurn(); };
        rewards.openCoinShop = [this](eng::Group* parent, std::function<void()> onClose) {
            return std::shared_ptr<GrowingPopup>(coinsPopup->show(parent, std::move(onClose)));
        };
        return std::make_unique<SceneQuestion>(QuestionModules{
            *engine_, screen, current, *progress, *settings, *sounds, *toast, *pulses, *utilsRandom,
            *popups, *buttons, *widgets, *log, *hintsPopup, *successOverlay, std::move(rewards)});
    });
    addStateProvider([this](eng::Json& state) {
        SceneQuestion::describeState(engine_->scenes(), current, state);
    });
    // The showcase is registered in every run but opened as the first screen only when the launch
    // arguments ask for it.
    registerShowcase(scenes, {*buttons, *log, *particles, *popups, *toast, *textEffects, screen});
}

void App::main() {
    // The launch arguments were kept when the App was made; globals are compile-time constants.
    loadModules();
    skin = makeSkin();
    registerScenes();
    sponsorpayUtils->start();
    // The first screen opens from this callback, so the scenes and the skin have to be ready
    // before the call.
    settings->callServer([this] { onSettingsDone(); });
    // Without a game network on the platform these do nothing.
    gamenetworkUtils->initGC();
    // Signs in to the game network again on each start event, besides the call above.
    engine_->addAppListener([this](eng::AppEvent event) {
        if (event == eng::AppEvent::kStart) gamenetworkUtils->initGC();
    });
}

void App::onSettingsDone() {
    // Making the first screen saves defaults and counts (the title's appearances), nothing the
    // player earned: held with the start's new documents.
    saver->holdNewDocuments();
    // A pack on the command line goes before the showcase. If its number is out of range or its
    // scene does not open, the player still gets the showcase or the title rather than no screen.
    if (!launchArgs.pack || !openPack(*launchArgs.pack))
        engine_->scenes().gotoScene(launchArgs.showcase ? Showcase::kName : "scene_title");
    // Here too only the holding ends; the call below arranges the writing.
    saver->stopHolding();
    writeNewDocumentsAfterThisFrame();
}

// The first screen is made in this frame and drawn at its end; the next frame writes the saves
// held since the start.
void App::writeNewDocumentsAfterThisFrame() {
    // With a count of 120 now, a frame event numbered 120 or less is let pass and 121 does the
    // writing, so the first screen is on show before the disk is touched.
    const uint64_t shown = engine_->frameCount();
    // The listener has to remove itself, but its id exists only after addFrameListener returns.
    // The shared pointer is captured empty of a real id and filled by the assignment.
    auto listener = std::make_shared<eng::ListenerId>();
    *listener = engine_->addFrameListener([this, shown, listener](const eng::FrameEvent& frame) {
        if (frame.frame <= shown) return;
        saver->writeHeld();
        engine_->removeFrameListener(*listener);
    });
}

bool App::openPack(int number) {
    // Numbers count from 1: with five packs 0 and 6 are refused and 5 opens packs[4]. Testing for
    // less than 1 first keeps a negative number from becoming a huge size_t in the second
    // comparison.
    if (number < 1 || size_t(number) > gamedata->packs.size()) {
        eng::consoleLine("glimmerlo: there is no pack " + std::to_string(number) +
                         " (the packs are 1 to " + std::to_string(gamedata->packs.size()) +
                         "); the title screen opens");
        return false;
    }
    // Has to be set before the change of scene, because the question scene is built with
    // `current`.
    current.pack = gamedata->packs[size_t(number) - 1];
    return engine_->scenes().gotoScene(SceneQuestion::kName);
}

// Valid only after makeFbUtils; loadModules already depends on that when it makes the coin shop.
FacebookSession& App::facebookSession() {
    return *fbUtils;
}

// Most of these links lead to modules made after the session, such as the friends list and the
// attribution service, so the FbUtils constructor must not call them.
void App::makeFbUtils() {
    eng::Engine& e = *engine_;
    FbServices services{e.facebook(), e.credentials(), e.http(),    e.storage(),
                        e.timers(),   e.clock(),       e.services()};
    FbLinks links;
    links.server = gameServerCommands();
    // Decides whether the login token may be sent to the game server: with useSSL on or to this
    // same machine it may. Otherwise the answer is false with the reason in `why`, which has to
    // point to a string.
    links.tokenMayTravel = [this](std::string* why) {
        std::string host = hosts.gameServer.substr(0, hosts.gameServer.find_first_of(":/"));
        if (settings->getBool("useSSL", false) || eng::isLoopbackHost(host)) return true;
        *why = "the game server " + hosts.gameServer + " is reached over plain http";
        return false;
    };
    links.refreshFriends = [this] { fbFriends->possiblyFetchAndSaveFriends(); };
    links.userEvent = [this](const eng::Json& fields) {
        engine_->services().logEvent("GameAnalytics user " + eng::dumpJson(fields));
    };
    // The session's events carry no value, so the attribution service gets an empty one.
    links.attributionEvent = [this](const std::string& event) {
        appsflyerUtils->sendTrackingWithEvent(event, "");
    };
    FbOptions o;
    o.addresses = options_.engine.facebook;
    o.appCode = kAppId;
    o.appName = kAppName;
    o.siteUrl = "http://" + hosts.site;
    fbUtils = std::make_unique<FbUtils>(*saver, *toast, *utils, services, std::move(links), o);
    // The report is taken when automation asks, so it shows the session as it is then; userId is
    // null while there is no user.
    addStateProvider([this](eng::Json& state) {
        state["fb"] = {
            {"loggedIn", fbUtils->isLoggedIn()},
            {"userId", fbUtils->getUserId() ? eng::Json(*fbUtils->getUserId()) : nullptr},
            {"pendingCommand", static_cast<int>(fbUtils->pendingCommand())},
            {"friendsWithApp", fbUtils->friendsWithApp()},
            {"numRequestsSent", fbUtils->numRequestsSent()}};
        state["opened"] = engine_->services().openedUrls();
    });
}

void App::addStateProvider(std::function<void(eng::Json&)> provider) {
    stateReport_.add(std::move(provider));
}

// The providers all write into this one object, so each needs keys of its own, such as "ads", "fb"
// and "gn"; a key used twice would be overwritten.
eng::Json App::state() {
    eng::Json state = eng::Json::object();
    state["scene"] = engine_->scenes().getSceneName("current");
    stateReport_.fill(state);
    return state;
}

}  // namespace game
