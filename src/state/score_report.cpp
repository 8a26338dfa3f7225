/*
 * Posts a solve to the game server once two gates pass: the player is logged in, and the coins
 * reach a threshold from the settings. report() either sends at once or leaves the sending to the
 * callback of a question popup. send() builds the form body and hands it to ServerRequests, and
 * showAnswer() turns the JSON reply into a toast. The callbacks capture this, so a ScoreReport has
 * to outlive its open popup and its requests in flight.
 */
#include "state/score_report.hpp"

#include <sstream>

#include "content/thing.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/string_extensions.hpp"
#include "toolkit/toast.hpp"

namespace game {

ScoreReport::ScoreReport(ServerRequests& server, const Settings& settings, Toast& toast,
                         Popups& popups)
    : server_(server), settings_(settings), toast_(toast), popups_(popups) {}

std::shared_ptr<Popup> ScoreReport::report(const Thing& thing, int coins,
                                           const FacebookIdentity& who) {
    // With the setting absent the threshold is 1, so a solve worth 0 coins is not reported. A null
    // result only means that no question is open: the report was either refused here or sent at
    // once below.
    if (!who.loggedIn || coins < settings_.getInt("min_coins_for_open_graph", 1)) return nullptr;
    if (!settings_.getBool("askBeforeOpenGraph", false)) {
        send(thing, coins, who);
        return nullptr;
    }
    // The popup is answered after this call has returned, when the caller's Thing may be gone, so
    // the two fields that send() reads are copied into the callback.
    std::string name = thing.name, image = thing.image;
    return popups_.showModalText(
        nullptr, "Awesome!|Post to Facebook that you solved correctly!", 220, 150, 200, nullptr,
        false,
        [this, name, image, coins, who] {
            Thing reported;
            reported.name = name;
            reported.image = image;
            send(reported, coins, who);
        },
        "Yes");
}

void ScoreReport::send(const Thing& thing, int coins, const FacebookIdentity& who) {
    std::string body = "Command=Games_ReportScore&" + server_.getParametersForServer() +
                       "&faid=" + who.appId + "&fid=" + who.userId +
                       "&name=" + strings::urlEncode(thing.name).value_or("") +
                       "&image=" + strings::urlEncode(thing.image).value_or("") +
                       "&coins=" + std::to_string(coins);
    // Read once and captured, so the toast about the result follows the same choice as the waiting
    // toast even if the settings change in between.
    bool toastAbout = settings_.getBool("toastAboutOpenGraph", false);
    if (toastAbout) {
        ToastOptions style;
        style.textColor = colors::kYellow;
        style.time = 1500;
        toast_.show("Posting story to Facebook...", style);
    }
    server_.postCommand(body, [this, toastAbout](const eng::HttpResponse& answer) {
        if (toastAbout && !answer.isError) showAnswer(answer.body);
    });
}

void ScoreReport::showAnswer(const std::string& body) {
    auto answer = eng::parseJson(body);
    if (body.empty() || !answer) return;
    auto status = eng::getDouble(*answer, "status", -1e15, 1e15);
    if (!status) return;
    ToastOptions style;
    if (*status == 0) {
        style.textColor = colors::kGreen;
        style.time = 1500;
        toast_.show("Story posted to Facebook", style);
        return;
    }
    style.textColor = colors::kRed;
    style.time = 2000;
    // A stream writes a status of 5 as "5", where std::to_string of a double would give
    // "5.000000".
    std::ostringstream text;
    text << "Post failed with " << *status;
    toast_.show(text.str(), style);
}

}  // namespace game
