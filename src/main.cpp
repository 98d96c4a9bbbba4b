// The desktop entry point: settings from flags and environment, then the host loop with
// the game's application object, then the end of the process.
#include "app/GameApp.h"
#include "engine/host/Application.h"
#include "engine/host/CommandLine.h"
#include "engine/host/ProcessExit.h"

int main(int argc, char** argv) {
    if (int exitCode = bw::applyCommandLine(argc, argv); exitCode >= 0) return exitCode;
    int code = 0;
    {
        GameApp app;
        code = bw::Application::run(app);
    }
    return bw::exitProcess(code);
}
