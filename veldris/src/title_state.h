#pragma once
// The title picture; Enter after 1000 ms starts a battle.
#include "picture_state.h"

namespace veldris {

class TitleState : public PictureState {
  public:
    int Destroy() override;
    int Init() override;
    SceneState* Next() override;

  private:
    ~TitleState() override = default;
};

}  // namespace veldris
