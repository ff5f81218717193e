// The telvo program: the real window host, then the game's entry.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics.h"
#include "platform/host.h"
#include "platform/read_ahead.h"
#include "platform/sdl_host.h"
#include "platform/window.h"
#include "sound_bank.h"
#include "win_main.h"

int main() {
    platform::SdlHost host;
    if (!host.Ok()) {
        std::fprintf(stderr, "telvo: the video system could not start\n");
        return 1;
    }
    platform::SetCurrentHost(&host);
    // The files the loading picture, the first paint and the first stage-select frame read are
    // decoded ahead, in the order they are needed.
    std::vector<std::string> sounds;
    for (const telvo::SoundFile& sound : telvo::kSoundFiles) {
        sounds.emplace_back(sound.file);
    }
    platform::ReadAhead({"out.bmp", "loading.bmp"}, std::move(sounds));
    platform::ReadAheadFonts({telvo::FontOfHeight(16), telvo::FontOfHeight(24)});
    platform::ReadAhead({telvo::kSlotFiles.begin(), telvo::kSlotFiles.end()}, {});
    const int status = telvo::WinMain(platform::ProgramInstance());
    platform::SetCurrentHost(nullptr);
    return status;
}
