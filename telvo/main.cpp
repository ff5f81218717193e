// The telvo program: the game's entry on the real window host.
#include "platform/program_start.h"
#include "win_main.h"

int main() {
    return platform::RunProgram("telvo", telvo::WinMain);
}
