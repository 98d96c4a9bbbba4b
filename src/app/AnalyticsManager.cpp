/*
 * Passes the social SDK start to the Java bridge and the game's events to the engine's Analytics,
 * keeping no state itself.
 */
#include "app/AnalyticsManager.h"

#include <new>

#include "engine/analytics/Analytics.h"
#include "engine/device/JavaBridge.h"


void AnalyticsManager::initAnalytics() {
    bw::JavaBridge::callStaticVoidMethod(bw::kJavaMainActivityClass, "FacebookInit", "()V");
}

void AnalyticsManager::sendLogEvent(const std::string& name, const std::string& parameter) {
    bw::Analytics::getInstance()->logEvent(name, parameter, "");
}

