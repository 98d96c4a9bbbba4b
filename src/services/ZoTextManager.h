#pragma once
// The game's texts by key ("str_btn_play"), read once from "text/en.json" in the
// resources, optionally with one integer filled in. Also picks the saved language index
// on first launch.
#include "engine/base/Singleton.h"
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <rapidjson/fwd.h>

class ZoTextManager : public bw::Singleton<ZoTextManager> {
public:
    static constexpr const char* kTextFile = "text/en.json";

    // getInstance() also loads the text file.

    ZoTextManager(const ZoTextManager&) = delete;
    ZoTextManager& operator=(const ZoTextManager&) = delete;

    // Makes sure a language index is saved, then (re)reads and parses the text file. A file
    // that cannot be read or parsed leaves no texts (one log line).
    void loadTextFile();
    // Saves the language index (on first launch chosen by the device: 1 for Korean, else
    // 0, whatever is passed), then reloads the texts.
    void setLanguage(int index);

    // The text stored under `key` (exact, case-sensitive); the key itself when there is
    // none (logged once per key).
    std::string getStringForKey(const std::string& key);
    // The text under `key` with `n` in place of its %d and "%" for "%%". A key not held
    // that contains %d is looked up with `n` filled in ("str_notice_start%d", 2 finds
    // "str_notice_start2").
    std::string getStringForKey(const std::string& key, int n);

    // Number of texts loaded.
    int getTextCount() const;

    ~ZoTextManager();

private:
    friend bw::Singleton<ZoTextManager>;
    static std::unique_ptr<ZoTextManager> createInstance();
    ZoTextManager();
    // The text stored under `key`, or nullopt.
    std::optional<std::string> find(const std::string& key) const;
    // Logs a key without a text, once per key.
    void reportMissing(const std::string& key);

    std::unique_ptr<rapidjson::Document> document_;
    std::set<std::string> reportedMissing_;
};
