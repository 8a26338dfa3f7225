// The house offers: promotions the maker sets on the server, each pointing to an address and shown
// as a picture, a native question or a web page. They take part in the advert rotation as one more
// source; following an offer counts as an advert click.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "engine/scope.hpp"
#include "setup/screen.hpp"
#include "toolkit/random_source.hpp"

namespace game {

class Ltv;
class Popups;
class Settings;

enum class OfferType { kNativeImage = 1, kNativeDialog = 2, kWeb = 3 };

struct Offer {
    std::string name;
    std::string url;
    std::string imageURL;  // the fields below are empty when absent
    std::string text;
    std::string buttonText;
    int priority = 0;
    OfferType type = OfferType::kWeb;
    std::string pictureFile;  // the picture's name in documents storage
    bool imageFetched = false;
};

// The picture's name in documents storage: the last path element of the address, without query or
// fragment. It may neither leave the documents nor land on one of the game's own: absent unless it
// is a picture's name (.png, .jpg, .jpeg, .gif) of letters, digits, '.', '-' and '_', not starting
// with a dot or "__", without "..", and at most kMaxPictureName characters long.
constexpr size_t kMaxPictureName = 64;
std::optional<std::string> safePictureName(const std::string& imageURL);

// The offers of the settings, each record filed under its name (a later one of the same name wins).
// Records without url, with fields of the wrong type, or whose picture has no safe name are left
// out.
std::map<std::string, Offer> readOffers(const eng::Json& list);

class Offers {
  public:
    static constexpr int kMaxPriority = 1000;
    static constexpr double kShowDelayMs = 1;

    Offers(eng::Engine& engine, eng::Alert& alert, Settings& settings, Ltv& ltv, Popups& popups,
           RandomSource& random, const ScreenMetrics& screen);

    // Reads the setting once and fetches the pictures that are not on disk yet.
    void init();
    // True when an offer will be shown (a moment later).
    bool showAd();

    const std::map<std::string, Offer>& offers() const { return offers_; }
    // Each offer's name as many times as its priority.
    const std::vector<std::string>& weighted() const { return weighted_; }

  private:
    eng::Engine& engine_;
    eng::Alert& alert_;
    Settings& settings_;
    Ltv& ltv_;
    Popups& popups_;
    RandomSource& random_;
    const ScreenMetrics& screen_;
    eng::Scope scope_;
    std::map<std::string, Offer> offers_;
    std::vector<std::string> weighted_;
    std::vector<eng::HttpId> downloads_;

    void fetchPicture(Offer& offer);
    void show(const Offer& offer);
    void follow(const std::string& url);
    void showDialog(const Offer& offer);
    void showPicture(const Offer& offer);
    void showWebPage(const Offer& offer);
};

}  // namespace game
