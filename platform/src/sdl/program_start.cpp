#include "platform/program_start.h"

#include <cstdio>

#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/sdl_host.h"
#include "sdl/lost_display.h"
#include "sdl/process_guards.h"

namespace platform {

int RunProgram(const std::string& program, ProgramEntry entry) {
    // Before anything opens a file or a connection.
    sdl::OpenClosedStandardDescriptors();
    sdl::IgnoreFileSizeSignal();
    EnterProgramFolder();  // its files lie beside it, wherever it was started from
    SdlHost host;
    if (!host.Ok()) {
        std::fprintf(stderr, "%s: no display is available for the game window (%s)\n",
                     program.c_str(), host.StartError().c_str());
        return 1;
    }
    sdl::EndOnLostDisplay(program);
    SetCurrentHost(&host);
    const int status = entry(ProgramInstance());
    SetCurrentHost(nullptr);
    return status;
}

}  // namespace platform
