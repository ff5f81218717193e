#pragma once
// One screen of the game. Next builds and initialises the following state, destroys the state
// it is called on and returns the new one (null ends the program).
#include "disposable.h"

namespace veldris {

class SceneState : public Disposable {
  public:
    virtual int Init() = 0;
    virtual int Update() = 0;
    virtual int Draw() = 0;
    virtual int GetState() = 0;  // 0 to stay, nonzero to leave
    virtual SceneState* Next() = 0;
};

// Builds a new, not yet initialised state of the given type; the game starts with type 4.
using StateFactory = SceneState* (*)(int type);

}  // namespace veldris
