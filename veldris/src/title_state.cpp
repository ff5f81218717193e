/*
 * The title screen is a picture state over the title image; on leaving, it starts and initialises
 * a battle and destroys itself.
 */
#include "title_state.h"

#include "battle_state.h"

namespace veldris {

int TitleState::Destroy() {
    ReleasePictures();
    delete this;
    return 0;
}

int TitleState::Init() {
    return InitPictures("Image\\title.bmp");
}

SceneState* TitleState::Next() {
    SceneState* next = new BattleState();
    next->Init();
    Destroy();
    return next;
}

}  // namespace veldris
