#pragma once
// Services of the phone itself: vibration, keep-screen-on and the language code. On the
// desktop, vibration goes to the trace and keep-screen-on is the SDL screensaver switch.
#include <string>

namespace bw {

class Device {
public:
    Device() = delete;

    // Vibrates for `seconds` (desktop: a "vibrate" trace event with the duration).
    static void vibrate(float seconds);
    // Keeps the screen from dimming while `on` (desktop: disables the screensaver once SDL
    // video runs; before that the wish is only remembered).
    static void setKeepScreenOn(bool on);
    // The last keep-screen-on wish, for the window to apply once it exists.
    static bool isKeepScreenOn();
    // Two-letter lower-case language code: --lang, else LC_ALL / LC_MESSAGES / LANG,
    // else "en".
    static std::string getLanguageCode();
};

}  // namespace bw
