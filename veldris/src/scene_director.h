#pragma once
// Holds the one current scene state and paces the frame loop.
#include "scene_state.h"
#include "timer.h"

namespace veldris {

inline constexpr int kFirstStateType = 4;
inline constexpr int kFrameMs = 33;

class SceneDirector {
  public:
    explicit SceneDirector(StateFactory factory) : factory_(factory) {}
    virtual ~SceneDirector() = default;
    virtual int Init();
    virtual int Update();  // 0 to go on, −1 to quit
    virtual int Draw();
    virtual int Destroy();
    // Sleeps 33 ms minus the time since the previous call, when that is positive.
    virtual int Pace();
    SceneState* Current() const { return state_; }

  private:
    StateFactory factory_;
    SceneState* state_ = nullptr;
    Timer* timer_ = nullptr;
};

}  // namespace veldris
