/*
 * Turns offer records from the settings into offers that can be shown, and checks each stage: the
 * picture name cut from an address, the type chosen from a record's fields, and the module that
 * draws an offer and opens it. The module tests give the fake network its answers first, load the
 * offers, then move simulated time on, because downloads and the showing itself both take time.
 * Results are read from the popup stack, the alert, the opened addresses and the tracking
 * counters.
 */
#include "rewards/offers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/state_fixture.hpp"
#include "toolkit/popups.hpp"

namespace {

using game::OfferType;

// The name is the part after the last slash with query and fragment cut off, so
// "Big-Cat.JPG?size=2#top" gives "Big-Cat.JPG" and an upper-case ending passes. Text files,
// leading dots or double underscores, backslashes, spaces and bytes outside ASCII are refused,
// which keeps a settings answer from naming one of the game's own documents.
TEST(SafePictureName, KeepsOnlyAPictureNameThatStaysInTheDocuments) {
    struct Case {
        const char* url;
        const char* name;  // null: refused
    } cases[] = {
        {"http://site/offers/fish_1.png", "fish_1.png"},
        {"http://site/a/Big-Cat.JPG?size=2#top", "Big-Cat.JPG"},
        {"http://site/a/../../settings.txt", nullptr},
        {"http://site/a/settings.txt", nullptr},
        {"http://site/a/__scores.txt.png", nullptr},
        {"http://site/a/.hidden.png", nullptr},
        {"http://site/a/..png", nullptr},
        {"http://site/a/", nullptr},
        {"http://site/a/sub\\evil.png", nullptr},
        {"http://site/a/sp ace.png", nullptr},
        {"http://site/a/caf\xc3\xa9.png", nullptr},
        {"fish.gif", "fish.gif"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> got = game::safePictureName(c.url);
        if (c.name)
            EXPECT_EQ(got, std::optional<std::string>(c.name)) << c.url;
        else
            EXPECT_FALSE(got) << c.url << " gave " << *got;
    }
    // Sixty letters and ".png" make 64 characters and pass; with one letter more, 65, the name is
    // refused.
    EXPECT_TRUE(game::safePictureName("http://s/" + std::string(60, 'a') + ".png"));
    EXPECT_FALSE(game::safePictureName("http://s/" + std::string(61, 'a') + ".png"));
}

// An address is required. A picture gives an image offer, text with a button gives a question, and
// the rest falls to a web page: "web" has text but no button.
TEST(ReadOffers, TypesByTheirFieldsAndOnlyWithAnAddress) {
    eng::Json list = eng::Json::parse(R"([
        {"name":"pic","url":"http://a","imageURL":"http://s/p.png","priority":3},
        {"name":"ask","url":"http://b","text":"Try it?","buttonText":"Go","imageURL":""},
        {"name":"web","url":"http://c","text":"only text"},
        {"name":"nourl","imageURL":"http://s/q.png","text":"t","buttonText":"b"},
        {"name":"emptyurl","url":""},
        {"name":"badname","url":"http://d","imageURL":"http://s/q/.."},
        {"name":"badtype","url":42},
        "not a record",
        {"name":"web","url":"http://later"}
    ])");
    std::map<std::string, game::Offer> offers = game::readOffers(list);
    // Of nine entries five are dropped: no address, an empty one, a number as address, an unusable
    // picture name and a bare string. The four left include "web" twice, hence three.
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers.at("pic").type, OfferType::kNativeImage);
    EXPECT_EQ(offers.at("pic").pictureFile, "p.png");
    EXPECT_EQ(offers.at("pic").priority, 3);
    EXPECT_EQ(offers.at("ask").type, OfferType::kNativeDialog);
    EXPECT_EQ(offers.at("web").type, OfferType::kWeb);
    EXPECT_EQ(offers.at("web").url, "http://later") << "the later of one name wins";
    EXPECT_EQ(offers.at("web").priority, 0);
}

// The module on the settings and value tracking beneath it; the rotation that asks it for an
// offer is tested with the whole game.
class OffersTest : public testing_support::StateFixture {
  protected:
    // Empty until launchWithOffers runs, because the module has to be built after the test's
    // offers are in the settings.
    std::unique_ptr<game::Offers> made;
    // Answers of the network, by a part of their address, given before the offers load.
    std::vector<std::pair<std::string, eng::FakeHttp::Answer>> answers;

    // The offers as a settings answer lists them, loaded as the rotation loads them.
    void launchWithOffers(const eng::Json& offers) {
        // Answers go in before init(), which already asks for the pictures.
        for (const auto& [part, given] : answers) http->answer(part, given);
        settings().t["offers"] = offers;
        made = std::make_unique<game::Offers>(engine(), alert(), settings(), m().ltv, kit().popups,
                                              kit().random, kit().screen);
        made->init();
        // Long enough for answers with no delay to arrive, as the 404 test needs, and far short of
        // the 10000 ms picture.
        advance(20);
    }
    void dropModules() override { made.reset(); }
    game::Offers& offers() { return *made; }
    int64_t counter(const char* field) { return m().ltv.data()[field].get<int64_t>(); }
    // Lets the 1 ms wait before an offer shows pass.
    void shown() { advance(50); }
};

// A name enters the draw as many times as its priority, so 3 and 1 make four tickets and "a" holds
// three of them.
TEST_F(OffersTest, PrioritiesThreeAndOneShowTheFirstThreeTimesAsOften) {
    launchWithOffers(eng::Json::parse(R"([{"name":"a","url":"http://a","priority":3},
                                          {"name":"b","url":"http://b","priority":1}])"));
    EXPECT_EQ(offers().weighted(), (std::vector<std::string>{"a", "a", "a", "b"}));
    int a = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        ASSERT_TRUE(offers().showAd());
        shown();
        ASSERT_EQ(kit().popups.numPopupsShowing(), 1u);
        // Counts a draw for "a" when the top popup is a web one showing its address; comparison
        // results add as 0 or 1.
        a += kit().popups.getTopPopup()->webview != nullptr && showsText("http://a");
        // Without this the popups would pile up and the check for exactly one would fail on the
        // second draw.
        kit().popups.pop();
    }
    // The spread of such a share over 2000 draws is about 0.0097, so 0.03 allows roughly three
    // times that around 3/4.
    EXPECT_NEAR(double(a) / draws, 0.75, 0.03);
}

TEST_F(OffersTest, OffersWithoutAddressNeverShow) {
    launchWithOffers(eng::Json::parse(R"([{"name":"a","text":"t","priority":3},
                                          {"name":"b","url":"","priority":1}])"));
    EXPECT_TRUE(offers().offers().empty());
    // Repeated because the choice is random; a priority of 3 must not help an offer that was
    // dropped on reading.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(offers().showAd());
    shown();
    EXPECT_EQ(kit().popups.numPopupsShowing(), 0u);
    EXPECT_FALSE(alert().current());
    EXPECT_EQ(counter("numAdsViewed"), 0);
}

// The offer's text becomes the alert's title and the message stays empty; "Cancel" is added beside
// the offer's own button.
TEST_F(OffersTest, ANativeQuestionFollowsTheOfferOnItsButton) {
    launchWithOffers(eng::Json::parse(
        R"([{"name":"q","url":"http://go/app","text":"Try Fishy?","buttonText":"Get it","priority":1}])"));
    ASSERT_TRUE(offers().showAd());
    EXPECT_FALSE(alert().current()) << "a millisecond later";
    shown();
    ASSERT_TRUE(alert().current());
    EXPECT_EQ(alert().current()->title, "Try Fishy?");
    EXPECT_EQ(alert().current()->message, "");
    EXPECT_EQ(alert().current()->buttons, (std::vector<std::string>{"Get it", "Cancel"}));
    ASSERT_TRUE(alert().press("Get it"));
    EXPECT_EQ(counter("numAdsClicked"), 1);
    EXPECT_EQ(engine().services().openedUrls().back(), "http://go/app");
}

// The page is shown inside the game first; "Open" then hands the address to the system, counts the
// click and closes the popup.
TEST_F(OffersTest, AWebOfferShowsItsAddressWithOpenAndClose) {
    launchWithOffers(eng::Json::parse(R"([{"name":"w","url":"http://go/page","priority":1}])"));
    ASSERT_TRUE(offers().showAd());
    shown();
    auto popup = kit().popups.getTopPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->type, "offer_web");
    EXPECT_TRUE(showsText("http://go/page"));
    EXPECT_TRUE(find("Close"));
    EXPECT_EQ(popup->bg->cornerRadius, 0);
    ASSERT_TRUE(tap("Open"));
    EXPECT_EQ(engine().services().openedUrls().back(), "http://go/page");
    EXPECT_EQ(counter("numAdsClicked"), 1);
    EXPECT_EQ(kit().popups.numPopupsShowing(), 0u);
}

// Uses a real picture from the game's resources as the download. Binary mode keeps the bytes
// unchanged where text mode would translate line ends.
std::string pictureBytes() {
    std::ifstream in(std::string(GLIMMERLO_RESOURCE_DIR) + "/images/back_button_198x157.png",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Carries a picture as well as the text and button of a question; the picture decides, so it shows
// as a popup and not as an alert.
const char* kPictureOffer =
    R"([{"name":"fish","url":"http://go/fish","imageURL":"http://site/offers/fish.png",)"
    R"("text":"A game of fish","buttonText":"Play Fishy","priority":1}])";

// The picture is requested once at loading and arrives 10000 ms later. Until then showAd() returns
// false, so the offer never appears with its picture lacking.
TEST_F(OffersTest, APictureOfferWaitsForItsPictureThenFollowsOnATouch) {
    answers.push_back({"offers/fish.png", {10000, 200, pictureBytes()}});
    launchWithOffers(eng::Json::parse(kPictureOffer));
    ASSERT_EQ(http->sentTo("offers/fish.png").size(), 1u);
    EXPECT_FALSE(offers().offers().at("fish").imageFetched);
    EXPECT_FALSE(offers().showAd()) << "the picture is not in yet";
    advance(10000);
    EXPECT_TRUE(offers().offers().at("fish").imageFetched);
    EXPECT_TRUE(engine().storage().exists(eng::Area::kDocuments, "fish.png"));
    ASSERT_TRUE(offers().showAd());
    shown();
    auto popup = kit().popups.getTopPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->type, "offer");
    EXPECT_TRUE(showsText("Play Fishy"));
    EXPECT_TRUE(showsText("A game of fish"));
    ASSERT_TRUE(popup->image);
    EXPECT_TRUE(find("Cancel"));
    ASSERT_TRUE(tap("image"));
    EXPECT_EQ(engine().services().openedUrls().back(), "http://go/fish");
    EXPECT_EQ(counter("numAdsClicked"), 1);
    EXPECT_EQ(kit().popups.numPopupsShowing(), 0u);
}

TEST_F(OffersTest, APictureOnDiskFromAnEarlierRunIsUsedAtOnce) {
    std::filesystem::create_directories(dir.sub("documents"));
    // The unnamed stream closes at the end of this statement, so the whole picture is on disk
    // before the module looks for it.
    std::ofstream(dir.sub("documents/fish.png"), std::ios::binary) << pictureBytes();
    launchWithOffers(eng::Json::parse(kPictureOffer));
    EXPECT_TRUE(http->sentTo("fish.png").empty()) << "no new download";
    EXPECT_TRUE(offers().offers().at("fish").imageFetched);
    EXPECT_TRUE(offers().showAd());
}

// An error answer's body must not be stored as the picture: a file left under that name would
// count as fetched on the next run.
TEST_F(OffersTest, AFailedDownloadLeavesTheOfferUnshowable) {
    answers.push_back({"offers/fish.png", {0, 404, "missing"}});
    launchWithOffers(eng::Json::parse(kPictureOffer));
    EXPECT_FALSE(offers().offers().at("fish").imageFetched);
    EXPECT_FALSE(engine().storage().exists(eng::Area::kDocuments, "fish.png"));
    EXPECT_FALSE(offers().showAd());
}

}  // namespace
