#pragma once
// Calls into the app's Java side by class, method name and JNI signature. The desktop
// build has no Java side: it answers the few calls it stands in for and reports every
// other method as not found.
#include <optional>
#include <string>

namespace bw {

// The device helper class of the engine's Java library (device model and such).
inline constexpr const char* kJavaDeviceHelperClass = "org/brawnly/lib/DeviceHelper";
// The app's main activity class.
inline constexpr const char* kJavaMainActivityClass = "org/brawnly/app/MainActivity";

class JavaBridge {
public:
    JavaBridge() = delete;

    // Calls a static void method; false when the class or method is not found.
    static bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature);
    // Calls a static method returning a string; nullopt when the class or method is not found.
    static std::optional<std::string> callStaticStringMethod(const std::string& className,
                                                             const std::string& method,
                                                             const std::string& signature);
};

}  // namespace bw
