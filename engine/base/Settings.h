#pragma once
// Run-time settings of the engine and the game, from command-line flags and the
// environment. There is no configuration file.
#include <string>
#include <vector>

namespace bw {

// A screen the desktop build pretends to be: pixel size and the model name the app's
// Java side would report.
struct DeviceProfile {
    std::string name;   // the --device value ("phone", "iphonex", "tablet", "square", ...)
    int width = 1080;   // screen pixels
    int height = 1920;
    std::string model;  // device model text
};

// The profiles --device accepts (docs/driver.md lists them).
const std::vector<DeviceProfile>& deviceProfiles();
// The profile of that name, or nullptr.
const DeviceProfile* findDeviceProfile(const std::string& name);

enum class AdsMode { Always, Never, Flaky };

struct Settings {
    bool headless = false;
    std::string scriptFile;     // --script FILE ("-" = standard input)
    std::string traceFile;      // --trace FILE
    std::string saveDir;        // --save-dir DIR; default $XDG_DATA_HOME/brawnly or ~/.local/share/brawnly
    std::string dataUrl;        // --data-url URL (BRAWNLY_DATA_URL); default file:// URL of bundled data/
    std::string caBundle;       // --ca-bundle FILE (BRAWNLY_CA_BUNDLE); empty = system bundle
    long httpConnectTimeoutMs = 5000;   // --http-connect-timeout MS
    long httpTotalTimeoutMs = 20000;    // --http-timeout MS
    long httpMaxBodyBytes = 8L << 20;   // --http-max-body BYTES
    // The launch bound: every data file arrives or falls back to its bundled copy within
    // this many seconds of wall time, whatever the server does.
    double launchTimeoutSeconds = 15;             // --launch-timeout SECONDS
    // Game-time delays before each retry of a failed data file (one entry per retry).
    std::vector<double> dataRetryDelays = {0.5, 1, 2};  // --data-retry-delays S,S,... ("none")
    DeviceProfile device = {"phone", 1080, 1920, "Desktop"};  // --device NAME
    int windowScalePercent = 0;  // --window-scale P (0 = fit the desktop)
    unsigned seed = 0;           // --seed N
    bool seedSet = false;
    AdsMode adsMode = AdsMode::Always;  // --ads always|never|flaky
    std::string lang;            // --lang CODE; empty = from the locale
    // Libraries loaded when first needed (the binary does not link them), by soname; empty
    // = the usual one. One that does not load leaves its feature off: http(s) requests
    // fail, sounds play silently.
    std::string curlLibrary;     // BRAWNLY_CURL_LIBRARY (libcurl.so.4)
    std::string mixerLibrary;    // BRAWNLY_MIXER_LIBRARY (libSDL2_mixer-2.0.so.0)
};

// The process-wide settings.
Settings& settings();

// Fills `out` from the environment and then argv. Returns false (after one log line naming
// the bad flag) on an unknown flag or a bad value; --help prints usage and sets `helpShown`.
bool parseSettings(int argc, char** argv, Settings& out, bool* helpShown = nullptr);

// The usage text of the flags.
std::string settingsUsage();

// Resolved save directory (created when missing).
std::string saveDirectory();

}  // namespace bw
