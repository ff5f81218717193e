/*
 * Load stores the graphics system and the shared current-scene index that the scene can later read
 * or change.
 */
#include "framework/scene.h"

namespace framework {

int Scene::Load(GraphicsSystem* graphics, int* current_scene) {
    graphics_ = graphics;
    current_scene_ = current_scene;
    return 0;
}

}  // namespace framework
