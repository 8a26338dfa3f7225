// The question screen on a headless engine with the modules it takes, built as the composition root
// builds them, and stand-ins for what the features beside gameplay hand it: a bare coin shop the
// test sells from, and a count of the turns after a solve that an advert would take. The screens it
// leaves for are empty stand-ins too, and the back key is the test's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/gamedata.hpp"
#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scene_question.hpp"
#include "gameplay/scratch_meter.hpp"
#include "gameplay/success_overlay.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/score_report.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "support/engine_doubles.hpp"
#include "support/question_driver.hpp"
#include "support/social_doubles.hpp"
#include "support/stand_in_screen.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/growing_popup.hpp"
#include "toolkit/log.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/state_report.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils_random.hpp"
#include "toolkit/widgets.hpp"

namespace question_testing {

using game::SceneQuestion;
using testing_support::kFrameMs;

// The coin shop as the screen sees it: a popup that grows in, swallows touches and closes; a pack
// is sold when the test says so.
class StandInShop : public game::GrowingPopup {
  public:
    StandInShop(game::Widgets& widgets, const game::ScreenMetrics& screen, const game::Skin& skin,
                std::function<void()> onClose)
        : GrowingPopup(widgets, screen, skin, 0.8f, std::move(onClose)) {
        name = "coin shop";
    }
    void start() { open(); }
    // As the shop's buttons do: credited and told, then the shop closes.
    void sell(game::Progress& progress, int64_t coins) {
        ASSERT_TRUE(progress.creditCoins(coins, true));
        close();
    }
};

class QuestionGame {
  public:
    explicit QuestionGame(eng::EngineOptions options) {
        std::string error;
        engine = eng::Engine::create(options, &error);
        if (!engine) throw std::runtime_error("no engine: " + error);
        eng::Engine& e = *engine;
        config = game::configure(e.device());
        eng::WindowMetrics m = e.video().metrics();
        screen = game::setScreenGlobals(m.originX, m.originY, config);
        alert = std::make_unique<eng::Alert>(e.stage(), e.video());
        buildModules();
        registerScenes();
        e.scenes().gotoScene("scene_title");
        e.advance(100);  // the settings' own defaults come a millisecond after they are made
    }
    // The screens first, then the modules they hold.
    ~QuestionGame() { engine->scenes().clear(); }
    QuestionGame(const QuestionGame&) = delete;
    QuestionGame& operator=(const QuestionGame&) = delete;

    // Declared first, so the engine outlives every module below.
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Alert> alert;
    game::Config config;
    game::ScreenMetrics screen;
    game::RandomSource random{testing_support::EngineDoubles::kSeed};
    game::Skin skin = game::makeSkin();
    game::StateReport report;
    game::ServerHosts hosts = game::defaultServerHosts();
    std::optional<game::AdvertisingId> advertisingId;
    testing_support::RecordingSession session;
    game::CurrentPuzzle current;

    std::unique_ptr<game::Gamedata> gamedata;
    std::unique_ptr<game::Fonts> fonts;
    std::unique_ptr<game::Log> log;
    std::unique_ptr<game::Saver> saver;
    std::unique_ptr<game::Bsi> bsi;
    std::unique_ptr<game::Sounds> sounds;
    std::unique_ptr<game::Toast> toast;
    std::unique_ptr<game::Pulses> pulses;
    std::unique_ptr<game::Buttons> buttons;
    std::unique_ptr<game::Widgets> widgets;
    std::unique_ptr<game::UtilsRandom> utilsRandom;
    std::unique_ptr<game::Popups> popups;
    std::unique_ptr<game::ServerRequests> server;
    std::unique_ptr<game::Settings> settings;
    std::unique_ptr<game::Ltv> ltv;
    std::unique_ptr<game::ScoreReport> scoreReport;
    std::unique_ptr<game::Progress> progress;
    std::unique_ptr<game::HintsPopup> hintsPopup;
    std::unique_ptr<game::SuccessOverlay> successOverlay;

    // What the screen asked of the features beside it.
    int shopsOpened = 0;
    int afterSolves = 0;
    std::weak_ptr<StandInShop> shop;

    eng::Json state() {
        eng::Json state = eng::Json::object();
        state["scene"] = engine->scenes().getSceneName("current");
        report.fill(state);
        return state;
    }

  private:
    // In the composition root's load order, each with what it takes.
    void buildModules() {
        eng::Engine& e = *engine;
        gamedata = std::make_unique<game::Gamedata>();
        fonts = std::make_unique<game::Fonts>(config.platform.name);
        log = std::make_unique<game::Log>(e.video(), e.stage(), e.transitions(), *fonts, config,
                                          screen);
        saver = std::make_unique<game::Saver>(e.storage());
        bsi = std::make_unique<game::Bsi>(*saver, e.clock());
        sounds = std::make_unique<game::Sounds>(e.audio(), e.clock(), e.timers(), e.transitions(),
                                                e.services(), *saver, random, config);
        toast =
            std::make_unique<game::Toast>(report, e.video(), e.stage(), e.timers(), e.transitions(),
                                          *fonts, *sounds, skin, config, screen);
        pulses = std::make_unique<game::Pulses>(e.transitions());
        buttons = std::make_unique<game::Buttons>(e.video(), e.stage(), e.timers(), e.clock(),
                                                  *fonts, *sounds, skin, screen);
        widgets = std::make_unique<game::Widgets>(e, *sounds, *fonts);
        utilsRandom =
            std::make_unique<game::UtilsRandom>([this](int64_t n) { return random.uniform(n); });
        popups = std::make_unique<game::Popups>(report, e.video(), e.stage(), *buttons, *fonts,
                                                skin, screen);
        server = std::make_unique<game::ServerRequests>(e.http(), hosts, config, *bsi, *log,
                                                        advertisingId,
                                                        [this] { return settings->facts(); });
        settings = std::make_unique<game::Settings>(
            e, *alert, *saver, *toast, *log, *server, config,
            [this] { return ltv->generateParamsString(); }, [] {});
        ltv = std::make_unique<game::Ltv>(*saver, e.timers(), e.analytics(), *server, *settings,
                                          session, game::LtvListeners{});
        scoreReport = std::make_unique<game::ScoreReport>(*server, *settings, *toast, *popups);
        progress = std::make_unique<game::Progress>(*saver, e.clock(), *gamedata, *ltv,
                                                    *scoreReport, random, report,
                                                    game::CoinNotices{[] {}, [](int64_t) {}});
        hintsPopup =
            std::make_unique<game::HintsPopup>(e, screen, skin, *buttons, *settings, *widgets);
        successOverlay = std::make_unique<game::SuccessOverlay>(e, *sounds);
    }

    void registerScenes() {
        auto& scenes = engine->scenes();
        registerStandIns(scenes, {"scene_title", "scene_choose_level"});
        scenes.registerScene(SceneQuestion::kName, [this] {
            game::QuestionRewards rewards;
            rewards.claimReturnGift = [] { return int64_t(0); };
            rewards.afterSolve = [this] { ++afterSolves; };
            rewards.openCoinShop = [this](eng::Group* parent, std::function<void()> onClose) {
                ++shopsOpened;
                auto opened =
                    std::make_shared<StandInShop>(*widgets, screen, skin, std::move(onClose));
                (parent ? *parent : engine->stage().overlay()).insert(opened);
                opened->start();
                shop = opened;
                return std::shared_ptr<game::GrowingPopup>(opened);
            };
            return std::make_unique<SceneQuestion>(
                game::QuestionModules{*engine, screen, current, *progress, *settings, *sounds,
                                      *toast, *pulses, *utilsRandom, *popups, *buttons, *widgets,
                                      *log, *hintsPopup, *successOverlay, std::move(rewards)});
        });
        report.add([this](eng::Json& state) {
            SceneQuestion::describeState(engine->scenes(), current, state);
        });
    }
};

class QuestionTest : public ::testing::Test,
                     public testing_support::EngineDoubles,
                     public testing_support::QuestionDriver {
  protected:
    QuestionTest() { restart(); }

    std::unique_ptr<QuestionGame> game;

    eng::Engine& engine() override { return *game->engine; }
    game::Progress& progress() override { return *game->progress; }
    game::CurrentPuzzle& current() override { return game->current; }
    game::Popups& popups() override { return *game->popups; }
    const game::Toast& toast() override { return *game->toast; }
    const eng::RecordingAudio& recordedAudio() override { return *audio; }
    std::shared_ptr<game::Pack> pack(int index) override {
        return game->gamedata->packs.at(size_t(index - 1));
    }
    eng::Json state() override { return game->state(); }
    void restart() override {
        game.reset();
        eng::EngineOptions o = engineOptions();
        o.headlessScale = 2;  // the pictures as a phone shows them
        game = std::make_unique<QuestionGame>(std::move(o));
    }
};

}  // namespace question_testing
