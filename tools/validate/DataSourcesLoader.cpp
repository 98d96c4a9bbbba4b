/*
 * Collects the data texts, the text file and the skeleton animation names into one DataSources,
 * has validateData check it, and adds its own notes to the report. A web base is downloaded
 * through the game's HTTP client while frames are run by hand; any other base is turned into a
 * folder and read from disk. A data file that cannot be had is simply left out of the map, which
 * validateData reports as missing. A missing or unreadable skeleton becomes a note, not a problem,
 * because only the name check depends on it.
 */
#include "validate/DataSourcesLoader.h"

#include <cjson/cJSON.h>

#include <cctype>
#include <memory>

#include "data/DataFiles.h"
#include "engine/app/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/net/HttpClient.h"

namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

}  // namespace

// Accepts two layouts of "animations": an object whose keys are the names, or an array whose
// entries are objects with a "name" or plain strings. An empty list gives an empty set, which
// differs from nullopt: names are then checked and none match.
std::optional<std::set<std::string>> skeletonAnimationNames(const std::string& json) {
    Json root(cJSON_ParseWithLength(json.data(), json.size()), &cJSON_Delete);
    const cJSON* animations = cJSON_IsObject(root.get())
                                  ? cJSON_GetObjectItemCaseSensitive(root.get(), "animations")
                                  : nullptr;
    if (!animations) return std::nullopt;
    std::set<std::string> names;
    for (const cJSON* e = animations->child; e; e = e->next) {
        if (cJSON_IsObject(animations) && e->string) {
            names.insert(e->string);
        } else if (cJSON_IsArray(animations)) {
            const cJSON* name = cJSON_GetObjectItemCaseSensitive(e, "name");
            if (cJSON_IsString(name)) names.insert(name->valuestring);
            else if (cJSON_IsString(e)) names.insert(e->valuestring);
        }
    }
    return names;
}

namespace {

// The folder a base names: a plain path or a file:// URL; nullopt (with a message) otherwise.
bool isWebBase(const std::string& base) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It is
    // case-sensitive.
    return base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
}

// Downloads the nine files from a web base the way the game does; a file that cannot be
// fetched is left out (and reported missing) with the reason as a note.
void downloadFiles(std::string base, DataSources& sources, std::vector<std::string>& notes) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    bw::HttpClient& client = *bw::HttpClient::getInstance();
    for (const DataFile& file : dataFiles()) {
        const char* name = file.name;
        bw::HttpRequest request;
        request.url = base + "/brawnly/" + name + ".json";
        request.tag = name;
        // The callback keeps references to the caller's objects, so this function must not return
        // while a request is pending; the loop below holds it until the count is zero. The tag
        // carries the file name back, so replies may arrive in any order.
        client.send(request, [&sources, &notes](const bw::HttpResponse& r) {
            if (r.succeeded) {
                sources.files[r.tag] = r.bodyText();
            } else {
                notes.push_back(r.tag + ".json could not be downloaded: " + r.error);
            }
        });
    }
    // Delivery happens in frames; the client's own timeouts bound the wait.
    while (client.pendingCount() > 0) {
        bw::HttpClient::awaitTransfers(0.05);
        bw::Director::getInstance()->mainLoop(1.0 / 60);
    }
}

std::optional<std::string> baseFolder(const std::string& base, std::string& why) {
    if (base.rfind("file://", 0) != 0) return base;
    std::string rest = base.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') {
        why = "a file:// URL must name an absolute path on this machine";
        return std::nullopt;
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // The bound and both digit tests come first, so stoi cannot throw here; a "%" without two
        // hex digits after it is copied literally. The casts are needed because isxdigit is
        // undefined for negative char values.
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

}  // namespace

DataReport validateDataAt(const std::string& base, const std::string& resDir) {
    DataSources sources;
    std::vector<std::string> downloadNotes;
    if (isWebBase(base)) {
        downloadFiles(base, sources, downloadNotes);
    } else {
        std::string why;
        auto folder = baseFolder(base, why);
        if (!folder) {
            DataReport report;
            // Nothing was read, so this one problem is the whole report; going on would only add a
            // missing-file problem for each data file.
            report.problems.push_back({base, -1, "", why});
            return report;
        }
        // Stops at one character so that the root folder "/" does not become an empty path.
        std::string trimmed = *folder;
        while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
        for (const DataFile& file : dataFiles()) {
            const char* name = file.name;
            if (auto text = bw::readFile(trimmed + "/brawnly/" + name + ".json")) sources.files[name] = *text;
        }
    }
    sources.textFile = bw::readFile(resDir + "/text/en.json");
    std::vector<std::string> unreadable, missing;
    for (const char* skeleton : {"spine/member.json", "spine/trainer.json"}) {
        auto text = bw::readFile(resDir + "/" + skeleton);
        if (!text) {
            missing.push_back(skeleton);
            continue;
        }
        if (auto names = skeletonAnimationNames(*text)) {
            sources.skeletonAnimations[skeleton] = *names;
        } else {
            unreadable.push_back(skeleton);
        }
    }
    DataReport report = validateData(sources);
    report.notes.insert(report.notes.end(), downloadNotes.begin(), downloadNotes.end());
    for (const auto& skeleton : unreadable) {
        report.notes.push_back(skeleton + " has no \"animations\" list: its names not checked");
    }
    for (const auto& skeleton : missing) report.notes.push_back(skeleton + " not found: its names not checked");
    return report;
}

