#pragma once
// The device model as the app's Java side reports it.
#include <string>


class DeviceInfo {
public:
    // The model text; empty when the Java side has no answer.
    static std::string getDeviceModel();
};

