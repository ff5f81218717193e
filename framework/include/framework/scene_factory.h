#pragma once
// The program-wide scene factory the SceneManager builds its scenes with. A game installs its
// factory before the application starts (e.g. from main or a static initialiser).
#include <memory>

namespace framework {

class Scene;

class SceneFactory {
  public:
    virtual ~SceneFactory() = default;
    // A new scene for each index the game uses (0..4), null for any other index.
    virtual std::unique_ptr<Scene> CreateScene(int index) = 0;
};

// The factory is not owned; null uninstalls. Without a factory the manager has no scenes.
void InstallSceneFactory(SceneFactory* factory);
SceneFactory* InstalledSceneFactory();

}  // namespace framework
