/*
 * Checks the device calls by their visible effects: lines in the trace, SDL's screensaver switch
 * and the language code. The screensaver test starts and stops SDL's video itself, because the
 * setting is also used before video runs. The language test changes process-wide environment
 * variables, so a guard object saves them first and restores them when the test ends.
 */
#include "engine/device/Device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/World.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class DeviceTest : public test::WorldTest {};

TEST_F(DeviceTest, VibrateRecordsItsDurationInTheTrace) {
    Device::vibrate(0.25f);
    Device::vibrate(1.0f);
    auto events = Trace::getInstance()->events("vibrate");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].line.find("\"duration\":0.25"), std::string::npos) << events[0].line;
    EXPECT_NE(events[1].line.find("\"duration\":1"), std::string::npos) << events[1].line;
}

TEST_F(DeviceTest, KeepScreenOnSwitchesTheScreensaverOnceVideoRunsAndIsRememberedBefore) {
    Device::setKeepScreenOn(true);  // no video yet: only remembered
    EXPECT_TRUE(Device::isKeepScreenOn());

    // The final 0 keeps a driver the environment already names; otherwise the dummy driver lets
    // video start without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Starting from an enabled screensaver makes sure that the false below comes from
    // setKeepScreenOn.
    SDL_EnableScreenSaver();
    Device::setKeepScreenOn(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Device::setKeepScreenOn(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    auto events = Trace::getInstance()->events("keep_screen_on");
    // The call made before video started is traced too, so there are three events and the switch
    // to off is the last, at index 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[2].line.find("\"on\":false"), std::string::npos);

    Device::setKeepScreenOn(true);
    resetWorld();
    EXPECT_FALSE(Device::isKeepScreenOn()) << "a fresh world starts with the default";
}

// Sets or clears the locale variables for one test and puts them back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv.
            // nullopt keeps an unset variable apart from an empty one.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Entry i of saved_ belongs to kNames[i], as the constructor pushed them in that order. A
    // variable that was unset is removed again, not set to an empty string.
    ~LocaleEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value removes the variable, which lets the case table tell "unset" from "set but
    // empty".
    static void set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceTest, LanguageCodeComesFromTheSettingThenTheLocaleThenEnglish) {
    struct Case {
        const char* lang;  // --lang
        const char* lcAll;
        const char* lcMessages;
        const char* langEnv;
        const char* expected;
    };
    // For "klingon" with LANG=ko_KR the setting is no usable code, so the locale decides and gives
    // "ko". For "FR_ca.UTF-8" the part before the underscore is taken in lower case, "fr", ahead
    // of both other variables.
    const Case cases[] = {
        {"", nullptr, nullptr, "ko_KR.UTF-8", "ko"},
        {"", nullptr, "de_DE", "ko_KR.UTF-8", "de"},
        {"", "FR_ca.UTF-8", "de_DE", "ko_KR", "fr"},
        {"", "", "", "pt-BR", "pt"},        // empty variables count as unset
        {"", "C.UTF-8", nullptr, "ko_KR", "en"},  // a set LC_ALL decides, even without a language
        {"", nullptr, nullptr, "POSIX", "en"},
        {"", nullptr, nullptr, "fil_PH", "en"},   // not a two-letter code
        {"", nullptr, nullptr, nullptr, "en"},
        {"ja", nullptr, nullptr, "ko_KR", "ja"},
        {"es_MX", nullptr, nullptr, "ko_KR", "es"},
        {"klingon", nullptr, nullptr, "ko_KR", "ko"},
    };
    // Must stand before the loop, so that it saves the variables before the first case changes
    // them.
    LocaleEnvironment restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("lang=") + c.lang + " LANG=" + (c.langEnv ? c.langEnv : "(unset)"));
        settings().lang = c.lang;
        // All three variables are set or cleared in each case, so nothing is left over from the
        // case before.
        LocaleEnvironment::set("LC_ALL", c.lcAll);
        LocaleEnvironment::set("LC_MESSAGES", c.lcMessages);
        LocaleEnvironment::set("LANG", c.langEnv);
        EXPECT_EQ(Device::getLanguageCode(), c.expected);
    }
}

}  // namespace
}  // namespace bw
