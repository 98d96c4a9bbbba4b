/*
 * Fills a Settings object from environment variables and then command-line flags, and works out
 * where saved progress goes. A flag overwrites the environment's value for the same field because
 * it is applied later, and parsing stops at the first bad flag. Numbers and lists pass through
 * range-checking parsers before they are stored, and device names are looked up in a fixed table.
 * saveDirectory() reads the process-wide object returned by settings(), so a --save-dir value
 * counts only once that object has been filled.
 */
#include "engine/base/Settings.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

namespace fs = std::filesystem;

namespace bw {

// Built on the first call and never changed, so pointers into it from findDeviceProfile() stay
// good for the rest of the run.
const std::vector<DeviceProfile>& deviceProfiles() {
    static const std::vector<DeviceProfile> profiles = {
        {"phone", 1080, 1920, "Desktop"},
        {"tall", 1080, 2160, "Desktop"},
        {"iphonex", 1080, 2340, "iPhoneX"},
        {"xtall", 1080, 2400, "Desktop"},
        {"tablet", 1536, 2048, "Tablet"},
        {"square", 1080, 1080, "Desktop"},
    };
    return profiles;
}

// The match is exact, including case: "tablet" is found, "Tablet" gives nullptr. The caller
// doesn't own the result.
const DeviceProfile* findDeviceProfile(const std::string& name) {
    for (const auto& p : deviceProfiles()) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Starts with the defaults written in the struct. parseSettings() changes it only when it is
// passed in as `out`.
Settings& settings() {
    static Settings s;
    return s;
}

std::string settingsUsage() {
    return "usage: brawnly [flags]\n"
           "  --headless              run without a window (offscreen surface)\n"
           "  --script FILE           run driver commands from FILE ('-' = stdin)\n"
           "  --trace FILE            write one JSON line per event to FILE\n"
           "  --save-dir DIR          where saved progress lives\n"
           "  --data-url URL          game-data server base URL (default: bundled data/)\n"
           "  --ca-bundle FILE        CA certificates for https\n"
           "  --http-connect-timeout MS, --http-timeout MS, --http-max-body BYTES\n"
           "  --launch-timeout SECONDS  every data file arrives or is read from the bundle by then (15)\n"
           "  --data-retry-delays LIST  seconds before each retry of a failed data file (0.5,1,2; none)\n"
           "  --device NAME           phone|tall|iphonex|xtall|tablet|square\n"
           "  --window-scale PERCENT  window size relative to the device's pixels\n"
           "  --seed N                seed of the shared random engine\n"
           "  --ads MODE              always|never|flaky\n"
           "  --lang CODE             device language code (default: from the locale)\n";
}

namespace {

// The accepted ranges of the numeric flags (docs/driver.md lists them).
constexpr long kMaxTimeoutMs = 10L * 60 * 1000;
// 1L << 30 is 1073741824 bytes, which still fits a 32-bit long.
constexpr long kMaxBodyBytes = 1L << 30;
constexpr long kMinWindowScale = 10, kMaxWindowScale = 400;

// The error_code overload answers false for a missing or unreachable path instead of throwing. A
// directory gives false too.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Seconds: a finite number from 0 to a day, written in plain decimal.
bool parseSeconds(const std::string& text, double& out) {
    // Checked before strtod, which would also take signs, exponents, hex, leading spaces, "inf"
    // and "nan". So "-1" and "1e3" are refused here.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Refuses what passes the character check without being one number: for "1.2.3" strtod stops
    // at the second dot, and for "." it converts nothing, so *end is '.' both times.
    if (*end != '\0' || !(v >= 0 && v <= 86400)) return false;
    out = v;
    return true;
}

// "0.5,1,2" or "none".
bool parseSecondsList(const std::string& text, std::vector<double>& out) {
    // Collected apart from `out`, so a bad item leaves the caller's list as it was. "none" skips
    // the loop and stores an empty list, which means no retries.
    std::vector<double> values;
    if (text != "none") {
        size_t start = 0;
        while (true) {
            size_t comma = text.find(',', start);
            double v = 0;
            // After the last comma, `comma` is npos and the length is larger than what is left, so
            // substr takes the rest. "0.5,1,2" gives "0.5" from 0, "1" from 4 and "2" from 6. An
            // empty item, as in "1,,2" or after a trailing comma, fails in parseSeconds().
            if (!parseSeconds(text.substr(start, comma - start), v)) return false;
            values.push_back(v);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (values.size() > 20) return false;
    }
    out = std::move(values);
    return true;
}

}  // namespace

// Writes into `out` as it goes, so after a false return the environment's values and the flags
// before the bad one are already stored. When a flag is repeated, the last one wins.
bool parseSettings(int argc, char** argv, Settings& out, bool* helpShown) {
    // A variable that is set but empty counts as unset here and in the four lines below, and
    // leaves the field alone.
    if (const char* v = std::getenv("BRAWNLY_DATA_URL"); v && *v) out.dataUrl = v;
    if (const char* v = std::getenv("BRAWNLY_SAVE_DIR"); v && *v) out.saveDir = v;
    if (const char* v = std::getenv("BRAWNLY_CA_BUNDLE"); v && *v) out.caBundle = v;
    if (const char* v = std::getenv("BRAWNLY_CURL_LIBRARY"); v && *v) out.curlLibrary = v;
    if (const char* v = std::getenv("BRAWNLY_MIXER_LIBRARY"); v && *v) out.mixerLibrary = v;
    if (helpShown) *helpShown = false;

    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Takes the next argument and moves `i` past it, so the loop doesn't read the value as a
        // flag. The argument is taken whatever it looks like, even with a leading dash.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                log(LogLevel::Error, "flag %s needs a value", flag.c_str());
                return false;
            }
            into = argv[++i];
            return true;
        };
        // Every numeric flag: a whole decimal number inside its range, else refused.
        auto number = [&](long& into, long min, long max) {
            // `into` is written only after the range check, so a refused number leaves the field
            // unchanged.
            std::string text;
            if (!value(text)) return false;
            auto n = parseInteger(text, min, max);
            if (!n) {
                log(LogLevel::Error, "flag %s needs a whole number from %ld to %ld, got '%s'", flag.c_str(), min, max,
                    text.c_str());
                return false;
            }
            into = static_cast<long>(*n);
            return true;
        };
        std::string text;
        long n = 0;
        // Parsing goes on after --help, so a bad flag later on the line still returns false.
        if (flag == "--help" || flag == "-h") {
            if (helpShown) *helpShown = true;
        } else if (flag == "--headless") {
            out.headless = true;
        } else if (flag == "--script") {
            if (!value(out.scriptFile)) return false;
            // "-" means standard input, so there is no file to look for.
            if (out.scriptFile != "-" && !isRegularFile(out.scriptFile)) {
                log(LogLevel::Error, "flag --script: %s is not a readable file", out.scriptFile.c_str());
                return false;
            }
        } else if (flag == "--trace") {
            if (!value(out.traceFile)) return false;
        } else if (flag == "--save-dir") {
            if (!value(out.saveDir)) return false;
        } else if (flag == "--data-url") {
            if (!value(out.dataUrl)) return false;
        } else if (flag == "--ca-bundle") {
            if (!value(out.caBundle)) return false;
        } else if (flag == "--http-connect-timeout") {
            if (!number(out.httpConnectTimeoutMs, 1, kMaxTimeoutMs)) return false;
        } else if (flag == "--http-timeout") {
            if (!number(out.httpTotalTimeoutMs, 1, kMaxTimeoutMs)) return false;
        } else if (flag == "--http-max-body") {
            if (!number(out.httpMaxBodyBytes, 1, kMaxBodyBytes)) return false;
        } else if (flag == "--launch-timeout") {
            if (!value(text)) return false;
            double seconds = 0;
            // parseSeconds() accepts 0, which suits a retry delay, but a launch limit has to be
            // above it.
            if (!parseSeconds(text, seconds) || seconds <= 0) {
                log(LogLevel::Error, "flag %s needs seconds above 0 (at most 86400), got '%s'", flag.c_str(),
                    text.c_str());
                return false;
            }
            out.launchTimeoutSeconds = seconds;
        } else if (flag == "--data-retry-delays") {
            if (!value(text)) return false;
            if (!parseSecondsList(text, out.dataRetryDelays)) {
                log(LogLevel::Error, "flag %s needs up to 20 comma-separated seconds or 'none', got '%s'",
                    flag.c_str(), text.c_str());
                return false;
            }
        } else if (flag == "--window-scale") {
            // Goes through `n` because the field is an int; the upper bound of 400 makes the cast
            // lossless.
            if (!number(n, kMinWindowScale, kMaxWindowScale)) return false;
            out.windowScalePercent = static_cast<int>(n);
        } else if (flag == "--device") {
            if (!value(text)) return false;
            const DeviceProfile* p = findDeviceProfile(text);
            if (!p) {
                log(LogLevel::Error, "flag --device: unknown device profile '%s'", text.c_str());
                return false;
            }
            // Copies the profile, so changing the settings later doesn't touch the table.
            out.device = *p;
        } else if (flag == "--seed") {
            // The bound is the largest 32-bit unsigned value, so the cast below keeps every digit.
            // seedSet tells an explicit --seed 0 from the default 0.
            if (!number(n, 0, 4294967295L)) return false;
            out.seed = static_cast<unsigned>(n);
            out.seedSet = true;
        } else if (flag == "--ads") {
            if (!value(text)) return false;
            if (text == "always") out.adsMode = AdsMode::Always;
            else if (text == "never") out.adsMode = AdsMode::Never;
            else if (text == "flaky") out.adsMode = AdsMode::Flaky;
            else {
                log(LogLevel::Error, "flag --ads: unknown ads mode '%s' (always|never|flaky)", text.c_str());
                return false;
            }
        } else if (flag == "--lang") {
            if (!value(out.lang)) return false;
        } else {
            log(LogLevel::Error, "unknown flag %s (try --help)", flag.c_str());
            return false;
        }
    }
    // Checked after the loop, so the environment's bundle is held to the same rule.
    if (!out.caBundle.empty() && !isRegularFile(out.caBundle)) {
        log(LogLevel::Error, "CA bundle %s (--ca-bundle or BRAWNLY_CA_BUNDLE) is not a readable file",
            out.caBundle.c_str());
        return false;
    }
    return true;
}

// The setting wins, then XDG_DATA_HOME, then HOME, then a folder relative to the working
// directory. Nothing is cached: each call resolves the path again and creates the directory if
// needed.
std::string saveDirectory() {
    std::string dir = settings().saveDir;
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = (fs::path(xdg) / "brawnly").string();
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = (fs::path(home) / ".local/share/brawnly").string();
        } else {
            dir = "brawnly-save";
        }
    }
    std::error_code ec;
    // Makes missing parents as well, and an existing directory is not an error. A failure is only
    // logged and the path is returned anyway, so callers can't take the directory's existence for
    // granted.
    fs::create_directories(dir, ec);
    if (ec) log(LogLevel::Error, "cannot create save directory %s: %s", dir.c_str(), ec.message().c_str());
    return dir;
}

}  // namespace bw
