// The desktop entry point: settings from flags and environment, then the host loop with
// the game's application object.
#include <cstdio>
#include <cstring>

#include "app/GameApp.h"
#include "engine/host/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

int main(int argc, char** argv) {
    bool help = false;
    if (!bw::parseSettings(argc, argv, bw::settings(), &help)) return 2;
    if (help) {
        std::fputs(bw::settingsUsage().c_str(), stdout);
        return 0;
    }
    if (bw::settings().seedSet) bw::seedRandom(bw::settings().seed);
    if (!bw::settings().traceFile.empty() && !bw::Trace::getInstance()->openFile(bw::settings().traceFile)) {
        bw::log(bw::LogLevel::Error, "cannot write trace file %s", bw::settings().traceFile.c_str());
        return 2;
    }
    GameApp app;
    return bw::Application::run(app);
}
