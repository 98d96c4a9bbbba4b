// The desktop entry point: settings from flags and environment, then the host loop with
// the game's application object (or the engine demo with --demo).
#include <cstdio>
#include <cstring>

#include "app/DemoApp.h"
#include "app/GameApp.h"
#include "engine/host/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

int main(int argc, char** argv) {
    bool demo = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    bool help = false;
    if (!bw::parseSettings(static_cast<int>(args.size()), args.data(), bw::settings(), &help)) return 2;
    if (help) {
        std::fputs(bw::settingsUsage().c_str(), stdout);
        std::fputs("  --demo                  run the engine demo scene instead of the game\n", stdout);
        return 0;
    }
    if (bw::settings().seedSet) bw::seedRandom(bw::settings().seed);
    if (!bw::settings().traceFile.empty() && !bw::Trace::getInstance()->openFile(bw::settings().traceFile)) {
        bw::log(bw::LogLevel::Error, "cannot write trace file %s", bw::settings().traceFile.c_str());
        return 2;
    }
    if (demo) {
        DemoApp app;
        return bw::Application::run(app);
    }
    GameApp app;
    return bw::Application::run(app);
}
