#pragma once
// Start of the Java-side social SDK and the game's analytics events.
#include <string>


class AnalyticsManager {
public:
    static AnalyticsManager* getInstance();
    // Starts the social SDK on the Java side; does nothing when the method is not there.
    void initAnalytics();
    // Logs event `name` with one string parameter named `parameter` whose value is empty.
    void sendLogEvent(const std::string& name, const std::string& parameter);

private:
    AnalyticsManager() = default;
};

