// The telvo program: the real window host, then the game's entry.
#include <cstdio>

#include "platform/host.h"
#include "platform/sdl_host.h"
#include "platform/window.h"
#include "win_main.h"

int main() {
    platform::SdlHost host;
    if (!host.Ok()) {
        std::fprintf(stderr, "telvo: the video system could not start\n");
        return 1;
    }
    platform::SetCurrentHost(&host);
    const int status = telvo::WinMain(platform::ProgramInstance());
    platform::SetCurrentHost(nullptr);
    return status;
}
