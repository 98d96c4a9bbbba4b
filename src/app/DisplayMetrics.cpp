/*
 * Tries design-resolution policies on the Director in turn, reading the resulting window size back
 * after each, and derives the usable height from the last one set.
 */
#include "app/DisplayMetrics.h"

#include "engine/app/Director.h"

namespace {

// Names must match exactly; an empty or unknown model counts as having no notch.
bool isNotchedModel(const std::string& model) {
    return model == "iPhoneX" || model == "iPhoneXS" || model == "iPhoneXSMax" || model == "iPhoneXR";
}

}  // namespace

DisplayMetrics applyDesignResolution(const std::string& deviceModel) {
    bw::Director* director = bw::Director::getInstance();
    DisplayMetrics m;
    // Fixed width first: the 1080 design width fills the screen, the height follows.
    director->setDesignResolutionSize(1080, 1920, bw::ResolutionPolicy::FixedWidth);
    // A 1536 by 2048 screen gives a height of 1440 here, so it switches to fixed height and ends
    // up 1440 wide and 1920 high.
    if (director->getWinSize().height < 1920) {
        // Wider than 9:16: the height is fixed instead, and very wide screens stretch.
        director->setDesignResolutionSize(1080, 1920, bw::ResolutionPolicy::FixedHeight);
        if (director->getWinSize().width > 1620) {
            director->setDesignResolutionSize(1620, 1920, bw::ResolutionPolicy::ExactFit);
        }
        m.screenHeight = director->getWinSize().height;
    } else {
        // A 1080 by 2400 screen is squeezed to 2340, which leaves 2320 usable, or 2260 on a
        // notched model.
        if (director->getWinSize().height > 2340) {
            director->setDesignResolutionSize(1080, 2340, bw::ResolutionPolicy::ExactFit);
        }
        float height = director->getWinSize().height;
        if (isNotchedModel(deviceModel)) {
            m.screenHeight = height - 80;
        } else {
            // The 1940 threshold keeps the 20 unit margin from pushing the height below 1920: 1940
            // stays as it is, 1950 becomes 1930.
            m.screenHeight = height > 1940 ? height - 20 : height;
        }
    }
    m.screenWidth = director->getWinSize().width;
    m.screenRatio = m.screenHeight / 1920.f;
    return m;
}

