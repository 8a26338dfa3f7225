/*
 * Loads a player, two friend lists and app requests from a JSON file, then answers questions about
 * them. load() validates the shape of each entry, which is why the query methods can index "id",
 * "name" or "from" without checking again. Queries leave the loaded data as it is: deleted ids
 * come in as an argument and filter the result.
 */
#include "social.hpp"

#include "json_file.hpp"

namespace srv {
namespace {

using nlohmann::json;

// contains() has to come first: reading a missing key of a const JSON object with [] is undefined
// behaviour.
bool isText(const json& record, const char* key) {
    return record.contains(key) && record[key].is_string();
}

// A friend: {"id": text, "name": text, "installed": true/false}.
bool checkFriend(const json& entry, std::string& error) {
    if (!entry.is_object() || !isText(entry, "id") || !isText(entry, "name")) {
        error = "a friend needs \"id\" and \"name\" texts";
        return false;
    }
    if (entry.contains("installed") && !entry["installed"].is_boolean()) {
        error = "\"installed\" of friend " + entry["id"].get<std::string>() + " must be true/false";
        return false;
    }
    return true;
}

// A request: {"id": text (optional), "from": {"id", "name", "picture"?}, "data": text}.
bool checkRequest(const json& entry, std::string& error) {
    if (!entry.is_object() || !isText(entry, "data") || !entry.contains("from") ||
        !entry["from"].is_object() || !isText(entry["from"], "id") ||
        !isText(entry["from"], "name")) {
        error = "a request needs \"data\" text and \"from\" with \"id\" and \"name\" texts";
        return false;
    }
    if (entry.contains("id") && !entry["id"].is_string()) {
        error = "the \"id\" of a request must be text";
        return false;
    }
    return true;
}

// The player: "id" of digits and "name", the other profile fields texts when present.
bool takeMe(const json& file, json& out, std::string& error) {
    // A missing "me" is no error and leaves the value `out` already had.
    if (!file.contains("me")) return true;
    const json& me = file["me"];
    if (!me.is_object() || !isText(me, "id") || !isText(me, "name")) {
        error = "\"me\" needs \"id\" and \"name\" texts";
        return false;
    }
    const std::string id = me["id"];
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
        error = "the \"id\" of \"me\" must be decimal digits";
        return false;
    }
    // Covers optional fields too, so a number or a nested object in the profile is refused by
    // name.
    for (const auto& [key, value] : me.items()) {
        if (!value.is_string()) {
            error = "\"" + key + "\" of \"me\" must be text";
            return false;
        }
    }
    out = me;
    return true;
}

// A request without an id can't be matched, so it never counts as deleted.
bool isDeleted(const json& request, const std::set<std::string>& deleted) {
    return request.contains("id") && deleted.count(request["id"].get<std::string>()) > 0;
}

// Copies the list under `key` once `check` has passed each entry, so a list is taken whole or not
// at all. A missing key leaves `out` as it was.
bool takeList(const json& file, const char* key, bool (*check)(const json&, std::string&),
              json& out, std::string& error) {
    if (!file.contains(key)) return true;
    const json& list = file[key];
    if (!list.is_array()) {
        error = std::string("\"") + key + "\" must be a list";
        return false;
    }
    for (const json& entry : list) {
        if (!check(entry, error)) {
            // Adds the list's name to the entry's message, and load() puts the path before that,
            // giving: path: "friends": a friend needs ...
            error = std::string("\"") + key + "\": " + error;
            return false;
        }
    }
    out = list;
    return true;
}

// A missing "picture" gets the default URL under picture.data.url, the value false means the
// person has none and the key is removed, and another value is kept as given.
json withPicture(json from, const std::string& pictureUrl) {
    if (!from.contains("picture")) {
        from["picture"] = {{"data", {{"url", pictureUrl}}}};
    } else if (from["picture"] == false) {
        from.erase("picture");
    }
    return from;
}

// Copies just the id, name and picture, so "installed" does not leak into the sender. The picture
// is carried over before withPicture() so that a false there still removes it.
json fakeRequest(const json& person, const char* data, const std::string& pictureUrl) {
    json from = {{"id", person["id"]}, {"name", person["name"]}};
    if (person.contains("picture")) from["picture"] = person["picture"];
    return {{"from", withPicture(from, pictureUrl)}, {"data", data}};
}

// Made-up asks nudge the player to send gifts; they carry no id, so nothing is deleted on Facebook.
constexpr size_t kFakesFromPlayers = 2;
constexpr size_t kFakesFromOthers = 1;

}  // namespace

bool Social::load(const std::string& path, std::string& error) {
    JsonFile file;
    if (!loadJsonObject(path, file, error)) return false;
    std::string why;
    // The parts are taken in this order and the first failure stops the chain, so parts accepted
    // earlier stay set even though load() returns false.
    if (!takeMe(file.value, me_, why) ||
        !takeList(file.value, "friends", checkFriend, friends_, why) ||
        !takeList(file.value, "invitable_friends", checkFriend, invitable_, why) ||
        !takeList(file.value, "apprequests", checkRequest, requests_, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

int Social::friendsWithApp() const {
    int count = 0;
    // A friend without "installed" counts as not having the app.
    for (const json& f : friends_) count += f.value("installed", false) ? 1 : 0;
    return count;
}

bool Social::isFriend(const std::string& id) const {
    // Both lists count, so someone who can only be invited is a friend here too.
    for (const json* list : {&friends_, &invitable_}) {
        for (const json& f : *list) {
            if (f["id"] == id) return true;
        }
    }
    return false;
}

json Social::graphRequests(const std::set<std::string>& deleted) const {
    json out = json::array();
    for (const json& request : requests_) {
        // Requests without an id are left out here, whereas appRequests() keeps them.
        if (!request.contains("id") || isDeleted(request, deleted)) continue;
        out.push_back({{"id", request["id"]},
                       {"from", {{"id", request["from"]["id"]}, {"name", request["from"]["name"]}}},
                       {"to", {{"id", me_["id"]}, {"name", me_["name"]}}},
                       {"data", request["data"]}});
    }
    return out;
}

json Social::appRequests(bool includeFakes, const std::string& pictureUrl,
                         const std::set<std::string>& deleted) const {
    json out = json::array();
    // Iterates over copies because the sender is rewritten below; requests_ must stay as loaded
    // for the next call.
    for (json request : requests_) {
        if (isDeleted(request, deleted)) continue;
        request["from"] = withPicture(request["from"], pictureUrl);
        out.push_back(std::move(request));
    }
    if (!includeFakes) return out;
    // Counts the requests made rather than the friends visited, since those without the app are
    // skipped. With installed flags false, true, true, true, the second and third friends are used
    // and the fourth is not reached.
    size_t made = 0;
    for (const json& f : friends_) {
        if (made == kFakesFromPlayers) break;
        if (!f.value("installed", false)) continue;
        out.push_back(fakeRequest(f, "request.coins.fake", pictureUrl));
        ++made;
    }
    // Takes from the front of the list and stops early when it is empty. Together with the loop
    // above, at most 2 + 1 = 3 made-up requests follow the real ones.
    for (size_t i = 0; i < invitable_.size() && i < kFakesFromOthers; ++i) {
        out.push_back(fakeRequest(invitable_[i], "request.coins.fake.not_installed", pictureUrl));
    }
    return out;
}

}  // namespace srv
