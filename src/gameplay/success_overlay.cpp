/*
 * Builds the reward panel and runs its animations. show() constructs the group with its coins
 * transparent, puts it in the given parent and starts the fade-ins; rakeCoins() and
 * fadeScoreText() work later on the returned group, until destroy() drops its parts. Every
 * transition goes through animate() into the scope given to show(), so that scope and the module
 * must outlive the group's use.
 */
#include "gameplay/success_overlay.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"

namespace game {

SuccessOverlay::SuccessOverlay(eng::Engine& engine, Sounds& sounds)
    : engine_(engine), sounds_(sounds) {}

std::string SuccessOverlay::praiseFor(int coins) {
    if (coins <= 1) return "Good!";
    if (coins == 2) return "Great!";
    return "Awesome!";
}

void SuccessOverlayGroup::animate(const std::string& key, const eng::ObjectPtr& target,
                                  const eng::TweenProps& props,
                                  const eng::TransitionOptions& options) {
    // The key names the transition's slot in the scope, so each coin carries its number in the
    // key; a shared key would let one coin replace another.
    scope_.replace(key, module_.engine_.transitions().to(target, props, options));
}

std::shared_ptr<SuccessOverlayGroup> SuccessOverlay::show(eng::Scope& scope, eng::Group& group,
                                                          int coins) {
    auto overlay = std::make_shared<SuccessOverlayGroup>(*this, scope, coins);
    group.insert(overlay);
    // The first coin starts at 300 ms and the fifth at 1500 ms, fully visible at 1700 ms.
    for (size_t i = 0; i < overlay->coinImages.size(); ++i) {
        overlay->animate("coins appear " + std::to_string(i + 1), overlay->coinImages[i],
                         eng::TweenProps().setAlpha(1),
                         eng::TransitionOptions(kAppearMs, kAppearDelayMs * double(i + 1)));
    }
    if (coins >= 5) sounds_.play("cheers", 3);
    return overlay;
}

SuccessOverlayGroup::SuccessOverlayGroup(SuccessOverlay& module, eng::Scope& scope, int coins)
    : module_(module), scope_(scope) {
    auto& graphics = module_.engine_.video();
    name = "success overlay";
    glassbox = graphics.newImage("images/glass_box_512_153.png", eng::Area::kResources, 293, 87);
    if (glassbox) insert(glassbox);
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = 32;
    scoreText = graphics.newText(style, SuccessOverlay::praiseFor(coins));
    scoreText->color = colors::kYellow;
    scoreText->y = 20;
    insert(scoreText);
    const float n = float(coins);
    for (int i = 1; i <= coins; ++i) {
        auto coin = graphics.newImage("images/coin_66x66.png", eng::Area::kResources, 33, 33);
        // A picture that fails to load still gets an image object, so coinImages holds one entry
        // per coin and the later loops need no null check.
        if (!coin) coin = std::make_shared<eng::Image>("images/coin_66x66.png", nullptr, 33, 33);
        coin->name = "coin";
        // The row is centred on x = 0: three coins stand at -33, 0 and 33, two at -16.5 and 16.5.
        coin->x = float(i - 1) * SuccessOverlay::kCoinSpacing -
                  (n - 1) * SuccessOverlay::kCoinSpacing / 2;
        coin->y = -18;
        coin->alpha = 0;
        insert(coin);
        coinImages.push_back(coin);
    }
}

void SuccessOverlayGroup::rakeCoins(float x, float y) {
    // Coins are placed in the group's own coordinates, so the canvas point is converted first.
    const eng::Point target = contentToLocal(x, y);
    for (size_t i = 0; i < coinImages.size(); ++i) {
        std::weak_ptr<eng::Image> weak = coinImages[i];
        eng::TransitionOptions options(SuccessOverlay::kRakeMs,
                                       SuccessOverlay::kRakeStaggerMs * double(i));
        // Held weakly, so the callback does nothing for a coin already released.
        options.onComplete = [weak] {
            if (auto coin = weak.lock()) coin->isVisible = false;
        };
        animate("coin rake " + std::to_string(i + 1), coinImages[i],
                eng::TweenProps().setX(target.x).setY(target.y).setScale(0.5f), options);
    }
}

void SuccessOverlayGroup::fadeScoreText() {
    std::weak_ptr<eng::Text> weak = scoreText;
    eng::TransitionOptions options(SuccessOverlay::kFadeMs);
    options.onComplete = [weak] {
        if (auto text = weak.lock()) text->isVisible = false;
    };
    animate("scoreText fade", scoreText, eng::TweenProps().setAlpha(0), options);
}

void SuccessOverlayGroup::destroy() {
    removeAll();
    glassbox.reset();
    scoreText.reset();
    coinImages.clear();
    removeSelf();
}

}  // namespace game
