/*
 * Answers Java calls without a Java side: void calls always report failure, and one string call is
 * answered from the device settings. Both kinds pass through noteCall(), so each leaves a trace
 * event whether or not it was answered.
 */
#include "engine/device/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

namespace bw {
namespace {

// Records the call and, when nothing answers it, says so in one debug line.
void noteCall(const std::string& className, const std::string& method, const std::string& signature,
              bool found) {
    trace("jni", TraceFields()
                     .add("class", className)
                     .add("method", method)
                     .add("signature", signature)
                     .add("found", found));
    if (!found) {
        log(LogLevel::Debug, "java method %s.%s %s not found (no Java side on this platform)",
            className.c_str(), method.c_str(), signature.c_str());
    }
}

}  // namespace

bool JavaBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) {
    noteCall(className, method, signature, false);
    return false;
}

std::optional<std::string> JavaBridge::callStaticStringMethod(const std::string& className,
                                                              const std::string& method,
                                                              const std::string& signature) {
    std::optional<std::string> result;
    // Class, method and signature must all match, as in a JNI lookup; "getDeviceModel" with "()I"
    // gives nullopt.
    if (className == kJavaDeviceHelperClass && method == "getDeviceModel" && signature == "()Ljava/lang/String;") {
        result = settings().device.model;
    }
    // An empty model still counts as found, because has_value() asks whether an answer was set,
    // not what it holds.
    noteCall(className, method, signature, result.has_value());
    return result;
}

}  // namespace bw
