// The launch's display rules: every worked value and boundary as one table.
#include <gtest/gtest.h>

#include "app/DisplayMetrics.h"
#include "engine/app/Director.h"
#include "support/TestWorld.h"

namespace {

using bw::ResolutionPolicy;

// A single test walks a table of screens. For each row it sets the frame size in pixels, applies
// the design resolution for the model name, and compares the returned width, height and ratio, and
// the policy left on the director, with the row. Some rows sit on either side of a limit, such as
// 1940 and 1941 pixels high, so a limit moved by one breaks a row.
struct DisplayCase {
    const char* what;
    float pixelWidth, pixelHeight;
    const char* model;
    // Expected results; in each row the ratio is the height over 1920.
    float screenWidth, screenHeight, screenRatio;
    ResolutionPolicy policy;
};

// For 18:9, 2160 less 20 gives 2140, and 2140 / 1920 is 1.1145833. The tablet is scaled to 1920
// high, so its width is 1536 × 1920 / 2048 = 1440. A notched model loses 80 instead of 20: 2340
// becomes 2260, and 2400 is held to 2340 first, so it ends at 2260 too.
const DisplayCase kCases[] = {
    {"9:16 phone", 1080, 1920, "Generic", 1080, 1920, 1.0f, ResolutionPolicy::FixedWidth},
    {"same shape, twice the pixels", 2160, 3840, "Generic", 1080, 1920, 1.0f, ResolutionPolicy::FixedWidth},
    {"18:9 phone loses the status bar", 1080, 2160, "Generic", 1080, 2140, 1.1145833f, ResolutionPolicy::FixedWidth},
    {"4:3 tablet", 1536, 2048, "Generic", 1440, 1920, 1.0f, ResolutionPolicy::FixedHeight},
    {"square stretches", 1080, 1080, "Generic", 1620, 1920, 1.0f, ResolutionPolicy::ExactFit},
    {"height 1940 keeps it", 1080, 1940, "Generic", 1080, 1940, 1940.f / 1920, ResolutionPolicy::FixedWidth},
    {"height 1941 loses 20", 1080, 1941, "Generic", 1080, 1921, 1921.f / 1920, ResolutionPolicy::FixedWidth},
    {"height 2340 keeps fixed width", 1080, 2340, "Generic", 1080, 2320, 2320.f / 1920, ResolutionPolicy::FixedWidth},
    {"taller than 2340 is fitted", 1080, 2400, "Generic", 1080, 2320, 2320.f / 1920, ResolutionPolicy::ExactFit},
    {"fixed-height width 1620 keeps it", 1620, 1920, "Generic", 1620, 1920, 1.0f, ResolutionPolicy::FixedHeight},
    {"fixed-height width 1621 is fitted", 1621, 1920, "Generic", 1620, 1920, 1.0f, ResolutionPolicy::ExactFit},
    {"notched model, tall", 1080, 2340, "iPhoneX", 1080, 2260, 2260.f / 1920, ResolutionPolicy::FixedWidth},
    {"notched model, 9:16", 1080, 1920, "iPhoneXR", 1080, 1840, 1840.f / 1920, ResolutionPolicy::FixedWidth},
    {"notched model, fitted", 1080, 2400, "iPhoneXSMax", 1080, 2260, 2260.f / 1920, ResolutionPolicy::ExactFit},
    {"notched model name is exact", 1080, 1920, "iphonex", 1080, 1920, 1.0f, ResolutionPolicy::FixedWidth},
    {"notched model on a wide screen keeps full height", 1536, 2048, "iPhoneXS", 1440, 1920, 1.0f,
     ResolutionPolicy::FixedHeight},
};

class DisplayMetricsTest : public bw::test::WorldTest {};

TEST_F(DisplayMetricsTest, RulesGiveTheWorkedValuesAndBoundaries) {
    for (const DisplayCase& c : kCases) {
        SCOPED_TRACE(c.what);
        bw::Director* director = bw::Director::getInstance();
        // The rows share one director, so the size is set before the rules run; otherwise they
        // would work from the previous row's screen.
        director->setFrameSize({c.pixelWidth, c.pixelHeight});
        DisplayMetrics m = applyDesignResolution(c.model);
        EXPECT_FLOAT_EQ(m.screenWidth, c.screenWidth);
        EXPECT_FLOAT_EQ(m.screenHeight, c.screenHeight);
        EXPECT_FLOAT_EQ(m.screenRatio, c.screenRatio);
        EXPECT_EQ(director->getResolutionPolicy(), c.policy);
    }
}

}  // namespace
