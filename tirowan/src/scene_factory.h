#pragma once
// Builds the five Tirowan scenes for the framework's scene manager, by SceneIndex.
#include <memory>

#include "framework/scene.h"
#include "framework/scene_factory.h"

namespace tirowan {

class SceneFactory : public framework::SceneFactory {
  public:
    // Title, NameEntry, Ranking, Intro or Game for 0..4; null for any other index.
    std::unique_ptr<framework::Scene> CreateScene(int index) override;
};

}  // namespace tirowan
