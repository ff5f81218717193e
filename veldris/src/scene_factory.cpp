/*
 * Maps a state type number to a newly allocated state that is not yet initialised; the caller
 * calls Init and later Destroy.
 */
#include "scene_factory.h"

#include "battle_state.h"
#include "result_state.h"
#include "test_states.h"
#include "title_state.h"

namespace veldris {

SceneState* SceneStateFactory(int type) {
    switch (type) {
        case 0:
            return new BlendTestState();
        case 1:
            return new QuadTestState();
        case 2:
            return new BattleState();
        case 3:
            return new ResultState();
        case 4:
            return new TitleState();
        default:
            return nullptr;
    }
}

}  // namespace veldris
