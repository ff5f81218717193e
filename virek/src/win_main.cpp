#include "win_main.h"

#include <memory>

#include "framework/application.h"
#include "paddle_game.h"

namespace virek {

int RunGame(platform::InstanceHandle instance, PaddleGame& game) {
    return framework::RunApplication(instance, kWindowTitle, game);
}

int WinMain(platform::InstanceHandle instance) {
    // Owned here rather than as a static so that its device is released while the host lives.
    auto game = std::make_unique<PaddleGame>();
    return RunGame(instance, *game);
}

}  // namespace virek
