// The desktop entry point: settings from flags and environment, then the host loop with
// the game's application object.
#include "app/GameApp.h"
#include "engine/host/Application.h"
#include "engine/host/CommandLine.h"

int main(int argc, char** argv) {
    if (int exitCode = bw::applyCommandLine(argc, argv); exitCode >= 0) return exitCode;
    GameApp app;
    return bw::Application::run(app);
}
