#include "social.hpp"

#include "json_file.hpp"

namespace srv {
namespace {

using nlohmann::json;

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
            error = std::string("\"") + key + "\": " + error;
            return false;
        }
    }
    out = list;
    return true;
}

json withPicture(json from, const std::string& pictureUrl) {
    if (!from.contains("picture")) {
        from["picture"] = {{"data", {{"url", pictureUrl}}}};
    } else if (from["picture"] == false) {
        from.erase("picture");
    }
    return from;
}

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
    if (!takeList(file.value, "friends", checkFriend, friends_, why) ||
        !takeList(file.value, "invitable_friends", checkFriend, invitable_, why) ||
        !takeList(file.value, "apprequests", checkRequest, requests_, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

int Social::friendsWithApp() const {
    int count = 0;
    for (const json& f : friends_) count += f.value("installed", false) ? 1 : 0;
    return count;
}

json Social::appRequests(bool includeFakes, const std::string& pictureUrl) const {
    json out = json::array();
    for (json request : requests_) {
        request["from"] = withPicture(request["from"], pictureUrl);
        out.push_back(std::move(request));
    }
    if (!includeFakes) return out;
    size_t made = 0;
    for (const json& f : friends_) {
        if (made == kFakesFromPlayers) break;
        if (!f.value("installed", false)) continue;
        out.push_back(fakeRequest(f, "request.coins.fake", pictureUrl));
        ++made;
    }
    for (size_t i = 0; i < invitable_.size() && i < kFakesFromOthers; ++i) {
        out.push_back(fakeRequest(invitable_[i], "request.coins.fake.not_installed", pictureUrl));
    }
    return out;
}

}  // namespace srv
