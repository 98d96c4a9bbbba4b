#pragma once
// The launch's design-resolution rules: which policy the screen gets and the usable
// height below a notch or status bar.
#include <string>


struct DisplayMetrics {
    float screenWidth = 1080;
    float screenHeight = 1920;
    float screenRatio = 1;
};

// Applies the rules to the Director (whose frame size is the screen) and returns the
// metrics; `deviceModel` picks the notched-phone margin.
DisplayMetrics applyDesignResolution(const std::string& deviceModel);

