/*
 * Asks the Java helper class for the model and turns a missing answer into an empty string.
 */
#include "app/DeviceInfo.h"

#include "engine/device/JavaBridge.h"


std::string DeviceInfo::getDeviceModel() {
    return bw::JavaBridge::callStaticStringMethod(bw::kJavaDeviceHelperClass, "getDeviceModel", "()Ljava/lang/String;")
        .value_or("");
}

