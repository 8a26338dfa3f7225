// What the lower layers ask of the ad rotation, which sits above them: the settings answer starts
// it, the question and title screens ask for an interstitial, the back key for an exit advert.
#pragma once

namespace game {

class Adverts {
  public:
    virtual ~Adverts() = default;

    // Once per launch, on the settings answer.
    virtual void initAdProviders() = 0;
    // False when refused; otherwise the advert follows a second later.
    virtual bool possiblyShowStartupAd(bool force = false) = 0;
    // True when an advert was shown or requested.
    virtual bool possiblyShowInterstitial(bool force = false) = 0;
    // False when refused.
    virtual bool possiblyShowExitAd(bool force = false) = 0;
};

}  // namespace game
