// The veldris program: a real window through the SDL host, then the game's entry.
#include <cstdio>

#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/sdl_host.h"
#include "win_main.h"

int main() {
    platform::EnterProgramFolder();  // its files lie beside it, wherever it was started from
    platform::SdlHost host;
    if (!host.Ok()) {
        std::fprintf(stderr, "veldris: no display is available for the game window (%s)\n",
                     host.StartError().c_str());
        return 1;
    }
    platform::SetCurrentHost(&host);
    const int status = veldris::WinMain(platform::ProgramInstance());
    platform::SetCurrentHost(nullptr);
    return status;
}
