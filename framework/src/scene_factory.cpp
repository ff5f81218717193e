/*
 * Holds one process-wide SceneFactory pointer that SceneManager::Init asks for scenes. Installing
 * a factory replaces the previous pointer without deleting it.
 */
#include "framework/scene_factory.h"

#include "framework/scene.h"

namespace framework {
namespace {
SceneFactory* g_factory = nullptr;
}

void InstallSceneFactory(SceneFactory* factory) {
    g_factory = factory;
}
SceneFactory* InstalledSceneFactory() {
    return g_factory;
}

}  // namespace framework
