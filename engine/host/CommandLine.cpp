/*
 * Parses the flags into the shared settings, then acts on the seed and trace file, stopping at the
 * first step that ends the program.
 */
#include "engine/host/CommandLine.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Settings.h"
#include "engine/base/Trace.h"

namespace bw {

int applyCommandLine(int argc, char** argv) {
    bool help = false;
    if (!parseSettings(argc, argv, settings(), &help)) return 2;
    if (help) {
        std::fputs(settingsUsage().c_str(), stdout);
        return 0;
    }
    if (settings().seedSet) seedRandom(settings().seed);
    // The trace singleton is not touched when no file is named.
    if (!settings().traceFile.empty() && !Trace::getInstance()->openFile(settings().traceFile)) {
        log(LogLevel::Error, "cannot write trace file %s", settings().traceFile.c_str());
        return 2;
    }
    return -1;
}

}  // namespace bw
