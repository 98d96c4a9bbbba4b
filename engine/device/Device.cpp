/*
 * Forwards phone services to what the desktop offers and keeps one shared flag for the screen
 * wish. setKeepScreenOn() stores the wish before it touches SDL, so a call made before video runs
 * is not lost. The language code comes from the forced setting first, then the environment, both
 * read by the same locale parser.
 */
#include "engine/device/Device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/base/World.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

namespace bw {
namespace {

bool keepScreenOn = false;

// The language part of a locale name ("pt_BR.UTF-8" -> "pt"); nullopt for "C", "POSIX"
// and anything not starting with exactly two letters.
std::optional<std::string> languageOf(const std::string& locale) {
    size_t letters = 0;
    while (letters < locale.size() && std::isalpha(static_cast<unsigned char>(locale[letters]))) ++letters;
    if (letters != 2) return std::nullopt;
    // Two letters may end the name or be followed by a separator: "de@euro" gives "de", while
    // "en1" is rejected here.
    if (letters < locale.size() && std::string("_-.@").find(locale[letters]) == std::string::npos) {
        return std::nullopt;
    }
    std::string code = locale.substr(0, 2);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

void Device::vibrate(float seconds) { trace("vibrate", TraceFields().add("duration", seconds)); }

void Device::setKeepScreenOn(bool on) {
    // Only the change from off to on registers, and the fixed name keeps repeated changes from
    // adding entries.
    if (!keepScreenOn && on) registerReset("Device", [] { keepScreenOn = false; });
    keepScreenOn = on;
    trace("keep_screen_on", TraceFields().add("on", on));
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

bool Device::isKeepScreenOn() { return keepScreenOn; }

std::string Device::getLanguageCode() {
    const std::string& forced = settings().lang;
    if (!forced.empty()) {
        if (auto code = languageOf(forced)) return *code;
        log(LogLevel::Warn, "language '%s' is not a two-letter code; using the locale", forced.c_str());
    }
    // The first locale variable that is set decides, as in POSIX.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A set but unusable variable still ends the search: LC_ALL=C with LANG=de_DE gives "en",
        // not "de".
        if (value && *value) return languageOf(value).value_or("en");
    }
    return "en";
}

}  // namespace bw
