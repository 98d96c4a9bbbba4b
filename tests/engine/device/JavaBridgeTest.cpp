/*
 * Calls the Java bridge with several class, method and signature triples and checks the answer,
 * the trace and the log. One triple, the device model, is answered from the device profile in the
 * settings. The others tried here come back empty, and each call leaves one "jni" event whose
 * "found" field tells the two outcomes apart.
 */
#include "engine/device/JavaBridge.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"
#include "support/TestWorld.h"

namespace bw {
namespace {

class JavaBridgeTest : public test::WorldTest {
protected:
    // Puts back the log level that a test here lowers to Debug, so that later tests do not run
    // with it.
    void TearDown() override {
        setLogLevel(LogLevel::Info);
        test::WorldTest::TearDown();
    }
};

TEST_F(JavaBridgeTest, DeviceModelComesFromTheDeviceProfile) {
    // The result is dereferenced unchecked, so the name must be one that findDeviceProfile knows.
    settings().device = *findDeviceProfile("iphonex");
    auto model = JavaBridge::callStaticStringMethod(kJavaDeviceHelperClass, "getDeviceModel", "()Ljava/lang/String;");
    EXPECT_EQ(model, std::optional<std::string>("iPhoneX"));

    auto events = Trace::getInstance()->events("jni");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].line.find("\"method\":\"getDeviceModel\""), std::string::npos);
    EXPECT_NE(events[0].line.find("\"found\":true"), std::string::npos);
}

TEST_F(JavaBridgeTest, EveryOtherMethodIsNotFoundTracedAndLoggedAtDebugLevel) {
    // The lines counted below are debug messages, so the level has to be lowered before the calls.
    setLogLevel(LogLevel::Debug);
    LogCapture logs;
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kJavaMainActivityClass, "FacebookInit", "()V"));
    // The model is answered only for its exact class, name and signature.
    EXPECT_FALSE(JavaBridge::callStaticStringMethod(kJavaDeviceHelperClass, "getDeviceModel", "()V"));
    // The signature is now the right one but the class is not; the call above had the right class
    // with the wrong signature.
    EXPECT_FALSE(JavaBridge::callStaticStringMethod(kJavaMainActivityClass, "getDeviceModel", "()Ljava/lang/String;"));

    EXPECT_EQ(logs.count("not found"), 3);
    EXPECT_TRUE(logs.contains("FacebookInit"));
    auto events = Trace::getInstance()->events("jni");
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) EXPECT_NE(e.line.find("\"found\":false"), std::string::npos) << e.line;
    EXPECT_NE(events[0].line.find(kJavaMainActivityClass), std::string::npos);
}

}  // namespace
}  // namespace bw
