#pragma once
// Start of the Java-side social SDK and the game's analytics events.
#include "engine/base/Singleton.h"
#include <string>


class AnalyticsManager : public bw::Singleton<AnalyticsManager> {
public:
    // Starts the social SDK on the Java side; does nothing when the method is not there.
    void initAnalytics();
    // Logs event `name` with one string parameter named `parameter` whose value is empty.
    void sendLogEvent(const std::string& name, const std::string& parameter);

private:
    friend bw::Singleton<AnalyticsManager>;
    AnalyticsManager() = default;
};

