#include "app.hpp"

#include "content/gamedata.hpp"
#include "engine/console.hpp"
#include "startup/globals.hpp"
#include "startup/placeholder_title.hpp"
#include "state/saver.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/utils.hpp"
#include "toolkit/utils_random.hpp"

namespace game {

App::App(AppOptions options) : launchArgs(options.launch), options_(std::move(options)) {}

App::~App() = default;

std::unique_ptr<App> App::create(AppOptions options, std::string* error) {
    std::unique_ptr<App> app(new App(std::move(options)));
    if (!app->startEngine(error)) return nullptr;
    return app;
}

bool App::startEngine(std::string* error) {
    engine_ = eng::Engine::create(options_.engine, error);
    if (!engine_) return false;
    alert_ = std::make_unique<eng::Alert>(engine_->stage(), engine_->video());
    configure();
    return true;
}

// The configuration step: the logical screen and the platform and device globals.
void App::configure() {
    config = game::configure(engine_->device());
}

void App::loadModules() {
    fonts = std::make_unique<Fonts>(config.platform.name);
    eng::ScreenMetrics m = engine_->video().metrics();
    screen = setScreenGlobals(m.originX, m.originY, config);
    saver = std::make_unique<Saver>(engine_->storage());
    utils = std::make_unique<Utils>(*this);
    utils_random = std::make_unique<UtilsRandom>();
}

void App::registerScenes() {
    engine_->scenes().registerScene("scene_title",
                                    [this] { return std::make_unique<PlaceholderTitle>(*this); });
}

void App::main() {
    // The launch arguments were kept when the App was made; globals are compile-time constants.
    loadModules();
    skin = makeSkin();
    registerScenes();
    GAMEDATA = std::make_unique<Gamedata>();
    onSettingsDone();
    engine_->addAppListener([](eng::AppEvent) {});
}

void App::onSettingsDone() {
    engine_->scenes().gotoScene("scene_title");
}

void App::addStateProvider(std::function<void(eng::Json&)> provider) {
    stateProviders_.push_back(std::move(provider));
}

eng::Json App::state() {
    eng::Json state = eng::Json::object();
    state["scene"] = engine_->scenes().getSceneName("current");
    for (auto& provider : stateProviders_) provider(state);
    return state;
}

}  // namespace game
