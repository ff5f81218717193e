#pragma once
// The five Tirowan scenes, numbered as the scene manager creates them. A scene changes the
// current scene by writing one of these through the index pointer it got in Load.

namespace tirowan {

enum SceneIndex : int {
    kSceneTitle = 0,
    kSceneNameEntry = 1,
    kSceneRanking = 2,
    kSceneIntro = 3,
    kSceneGame = 4,
};

inline constexpr int kSceneCount = 5;

}  // namespace tirowan
