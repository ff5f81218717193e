/*
 * Maps each SceneIndex value to a newly constructed scene, owned by the returned pointer. The
 * manager calls it by index.
 */
#include "scene_factory.h"

#include "game_scene.h"
#include "intro_scene.h"
#include "name_entry_scene.h"
#include "ranking_scene.h"
#include "scene_index.h"
#include "title_scene.h"

namespace tirowan {

std::unique_ptr<framework::Scene> SceneFactory::CreateScene(int index) {
    switch (index) {
        case kSceneTitle:
            return std::make_unique<TitleScene>();
        case kSceneNameEntry:
            return std::make_unique<NameEntryScene>();
        case kSceneRanking:
            return std::make_unique<RankingScene>();
        case kSceneIntro:
            return std::make_unique<IntroScene>();
        case kSceneGame:
            return std::make_unique<GameScene>();
        // Any index outside the five cases gives null, so the caller must check the result.
        default:
            return nullptr;
    }
}

}  // namespace tirowan
