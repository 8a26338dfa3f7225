/*
 * Keeps a saved list of friends and serves it until it is too old or empty. A call to
 * possiblyFetchAndSaveFriends() either answers at once or posts a command; onAnswer() then merges
 * the two lists of the reply, saves them with the time, and calls back. The callback also runs
 * when the fetch fails, with the old list still in place.
 */
#include "social/fb_friends.hpp"

#include <limits>
#include <utility>

#include "engine/clock.hpp"
#include "engine/http.hpp"
#include "setup/globals.hpp"
#include "state/saver.hpp"

namespace game {

namespace {

// The records of a list the server sent; anything else in it is not a friend.
void appendFriends(const eng::Json& answer, const char* key, eng::Json& out) {
    const eng::Json* list = eng::getField(answer, key);
    if (!list || !list->is_array()) return;
    for (const eng::Json& entry : *list)
        if (entry.is_object()) out.push_back(entry);
}

}  // namespace

// A missing or unusable save time becomes 0, so the first request goes to the server.
FbFriends::FbFriends(Saver& saver, const eng::Clock& clock, GameServerCommands server,
                     std::function<std::string()> fbParams)
    : saver_(saver), clock_(clock), server_(std::move(server)), fbParams_(std::move(fbParams)) {
    std::optional<eng::Json> doc = saver_.load(kDocument);
    if (!doc) return;
    if (const eng::Json* list = eng::getField(*doc, "allFriends"); list && list->is_array())
        allFriends_ = *list;
    lastTimeSaved_ =
        eng::getInt(*doc, "lastTimeSaved", 0, std::numeric_limits<int64_t>::max()).value_or(0);
}

void FbFriends::possiblyFetchAndSaveFriends(std::function<void()> callback) {
    callback_ = std::move(callback);
    // With a list saved at 1000000, a call at 1043199 is answered at once and one at 1043200 asks
    // the server.
    if (clock_.wallSeconds() - lastTimeSaved_ < kRefreshSeconds && !allFriends_.empty()) {
        callBack();
        return;
    }
    std::string body = "Command=Games_GetFriends&game=" + kAppId + fbParams_() +
                       "&getTopFriends=false&forceFBV2=true&" + server_.commonParameters();
    server_.post(body, [this](const eng::HttpResponse& answer) { onAnswer(answer); });
}

void FbFriends::onAnswer(const eng::HttpResponse& answer) {
    if (!answer.isError) {
        std::optional<eng::Json> doc = eng::parseJson(answer.body);
        if (doc && statusIsZero(*doc)) {
            eng::Json list = eng::Json::array();
            appendFriends(*doc, "friends", list);
            appendFriends(*doc, "invitable_friends", list);
            // An empty result replaces nothing, and the save time stays too.
            if (!list.empty()) saveAllFriends(std::move(list));
        }
    }
    callBack();
}

void FbFriends::callBack() {
    // The slot is emptied before the call, so the callback may register a new one without losing
    // it.
    std::function<void()> fn = std::move(callback_);
    callback_ = nullptr;
    if (fn) fn();
}

void FbFriends::saveAllFriends(eng::Json list) {
    allFriends_ = std::move(list);
    lastTimeSaved_ = clock_.wallSeconds();
    saver_.save({{"allFriends", allFriends_}, {"lastTimeSaved", lastTimeSaved_}}, kDocument);
}

}  // namespace game
