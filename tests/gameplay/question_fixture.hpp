// The question screen on a headless engine: the shared state modules, the gameplay modules beside
// them, and stand-ins for what the features beside gameplay hand it: a bare coin shop the test
// sells from, and a count of the turns after a solve that an advert would take. The screens it
// leaves for are empty stand-ins too, and the back key is the test's.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "gameplay/board_view.hpp"
#include "gameplay/hints_popup.hpp"
#include "gameplay/scene_question.hpp"
#include "gameplay/scratch_meter.hpp"
#include "gameplay/success_overlay.hpp"
#include "state/language.hpp"
#include "state/progress.hpp"
#include "support/engine_doubles.hpp"
#include "support/question_driver.hpp"
#include "support/stand_in_screen.hpp"
#include "support/state_fixture.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/growing_popup.hpp"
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
    // prepare runs on the new engine before the state is made (the network's answers).
    QuestionGame(const eng::EngineOptions& options,
                 const std::function<void(eng::Engine&)>& prepare)
        : engine(createEngine(options, prepare)) {
        registerScenes();
        engine->scenes().gotoScene("scene_title");
        engine->advance(100);  // the settings' own defaults come a millisecond after they are made
    }
    // The screens first, then the modules they hold.
    ~QuestionGame() { engine->scenes().clear(); }
    QuestionGame(const QuestionGame&) = delete;
    QuestionGame& operator=(const QuestionGame&) = delete;

    // Declared first, so the engine outlives every module below.
    std::unique_ptr<eng::Engine> engine;
    testing_support::RecordingSession session;
    testing_support::StateModules modules{*engine, session};
    game::CurrentPuzzle current;
    game::UtilsRandom utilsRandom{[this](int64_t n) { return modules.kit.random.uniform(n); }};
    game::HintsPopup hintsPopup{*engine,          modules.kit.screen,
                                modules.kit.skin, modules.kit.buttons,
                                modules.settings, modules.kit.widgets};
    game::SuccessOverlay successOverlay{*engine, modules.kit.sounds};

    // What the screen asked of the features beside it.
    int shopsOpened = 0;
    int afterSolves = 0;
    std::weak_ptr<StandInShop> shop;

    eng::Json state() { return modules.kit.state(); }

  private:
    static std::unique_ptr<eng::Engine> createEngine(
        const eng::EngineOptions& options, const std::function<void(eng::Engine&)>& prepare) {
        std::string error;
        auto made = eng::Engine::create(options, &error);
        if (!made) throw std::runtime_error("no engine: " + error);
        if (prepare) prepare(*made);
        return made;
    }

    void registerScenes() {
        auto& scenes = engine->scenes();
        registerStandIns(scenes, {"scene_title", "scene_choose_level"});
        scenes.registerScene(SceneQuestion::kName, [this] {
            testing_support::ToolkitModules& kit = modules.kit;
            game::QuestionRewards rewards;
            rewards.claimReturnGift = [] { return int64_t(0); };
            rewards.afterSolve = [this] { ++afterSolves; };
            rewards.openCoinShop = [this](eng::Group* parent, std::function<void()> onClose) {
                ++shopsOpened;
                auto opened = std::make_shared<StandInShop>(modules.kit.widgets, modules.kit.screen,
                                                            modules.kit.skin, std::move(onClose));
                (parent ? *parent : engine->stage().overlay()).insert(opened);
                opened->start();
                shop = opened;
                return std::shared_ptr<game::GrowingPopup>(opened);
            };
            return std::make_unique<SceneQuestion>(game::QuestionModules{
                *engine, kit.screen, current, modules.progress, modules.settings, kit.sounds,
                kit.toast, modules.pulses, utilsRandom, kit.popups, kit.buttons, kit.widgets,
                kit.log, hintsPopup, successOverlay, std::move(rewards)});
        });
        modules.kit.report.add([this](eng::Json& state) {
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
    game::Progress& progress() override { return game->modules.progress; }
    game::CurrentPuzzle& current() override { return game->current; }
    game::Popups& popups() override { return game->modules.kit.popups; }
    const game::Toast& toast() override { return game->modules.kit.toast; }
    const eng::RecordingAudio& recordedAudio() override { return *audio; }
    std::shared_ptr<game::Pack> pack(int index) override { return game->modules.pack(index); }
    eng::Json state() override { return game->state(); }
    void restart() override {
        game.reset();
        eng::EngineOptions o = engineOptions();
        o.headlessScale = 2;  // the pictures as a phone shows them
        // The web site is out of reach for the language's table: the shipped one stays.
        game = std::make_unique<QuestionGame>(o, [this](eng::Engine&) {
            http->answer(game::Language::kTableFile, {0, 200, "", true});
        });
    }
};

}  // namespace question_testing
