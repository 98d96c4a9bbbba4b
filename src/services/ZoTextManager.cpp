/*
 * Turns text keys into display strings from one parsed JSON object, and reports keys that have no
 * text. createInstance builds the object and calls loadTextFile; on a store with no language index
 * that goes through setLanguage, which saves one and calls loadTextFile again to do the reading.
 * Both getStringForKey overloads look texts up through find and hand misses to reportMissing. The
 * lookups share document_, which a load replaces whole, and reportedMissing_, which a load
 * empties.
 */
#include "services/ZoTextManager.h"

#include <new>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/World.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "services/TextFormat.h"

namespace {

constexpr const char* kLanguageKey = "SAVE_LAGUAGE";
constexpr int kLanguageNotChosen = -1;
constexpr int kLanguageDefault = 0;
constexpr int kLanguageKorean = 1;

bw::KeyValueStore& store() { return *bw::KeyValueStore::getInstance(); }

}  // namespace

std::unique_ptr<ZoTextManager> ZoTextManager::createInstance() {
    std::unique_ptr<ZoTextManager> made(new ZoTextManager());
    made->loadTextFile();
    return made;
}

// A new Document holds JSON null, so document_ can be dereferenced, and find and getTextCount see
// no texts, even before the first load.
ZoTextManager::ZoTextManager() : document_(std::make_unique<rapidjson::Document>()) {}

ZoTextManager::~ZoTextManager() = default;

void ZoTextManager::loadTextFile() {
    // The mutual call ends after one round: setLanguage replaces the -1 with 0 or 1 in the store
    // before it comes back here.
    if (store().getIntegerForKey(kLanguageKey, kLanguageNotChosen) == kLanguageNotChosen) {
        setLanguage(kLanguageNotChosen);  // saves the index and loads the file
        return;
    }
    // Either language reads the same file.
    auto document = std::make_unique<rapidjson::Document>();
    // A key still without a text after a reload is logged again.
    reportedMissing_.clear();
    if (auto text = bw::FileUtils::getInstance()->getStringFromFile(kTextFile)) {
        // Iterative: deep nesting in the file must not run the parser off the stack.
        document->Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
        if (document->HasParseError()) {
            bw::log(bw::LogLevel::Error, "texts: %s is not valid JSON at offset %zu: %s", kTextFile,
                    document->GetErrorOffset(), rapidjson::GetParseError_En(document->GetParseError()));
        } else if (!document->IsObject()) {
            bw::log(bw::LogLevel::Error, "texts: %s does not hold an object of texts", kTextFile);
        }
    }
    // getStringFromFile has already logged an unreadable file.
    document_ = std::move(document);
}

void ZoTextManager::setLanguage(int index) {
    // The stored index decides, not the argument. Passing -1 later stores -1, and the reload then
    // comes back here to choose by device.
    if (store().getIntegerForKey(kLanguageKey, kLanguageNotChosen) == kLanguageNotChosen) {
        index = bw::Device::getLanguageCode() == "ko" ? kLanguageKorean : kLanguageDefault;
    }
    store().setIntegerForKey(kLanguageKey, index);
    loadTextFile();
}

std::optional<std::string> ZoTextManager::find(const std::string& key) const {
    // FindMember may be called on an object alone, and a failed load leaves null here.
    if (!document_->IsObject()) return std::nullopt;
    // StringRef points at the key's bytes without copying them, which is enough because key
    // outlives this lookup.
    rapidjson::Value name(rapidjson::StringRef(key.data(), key.size()));
    auto member = document_->FindMember(name);
    if (member == document_->MemberEnd() || !member->value.IsString()) return std::nullopt;
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

void ZoTextManager::reportMissing(const std::string& key) {
    if (!reportedMissing_.insert(key).second) return;
    bw::log(bw::LogLevel::Warn, "texts: no text for key \"%s\" in %s", key.c_str(), kTextFile);
}

std::string ZoTextManager::getStringForKey(const std::string& key) {
    if (auto text = find(key)) return *text;
    reportMissing(key);
    return key;
}

std::string ZoTextManager::getStringForKey(const std::string& key, int n) {
    if (auto text = find(key)) return formatWithInteger(*text, n);
    // For "level_%d" and 3, filled is "level_3"; the text found there is formatted with 3 again,
    // as it may hold its own %d. When formatting changes nothing, a second lookup would be
    // pointless.
    const std::string filled = formatWithInteger(key, n);
    if (filled != key) {
        if (auto text = find(filled)) return formatWithInteger(*text, n);
        reportMissing(filled);
        return filled;
    }
    reportMissing(key);
    return key;
}

// Counts members of every type, while find returns strings alone.
int ZoTextManager::getTextCount() const {
    return document_->IsObject() ? static_cast<int>(document_->MemberCount()) : 0;
}
