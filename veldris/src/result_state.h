#pragma once
// The result picture with the kill count's last three digits; Enter after 1000 ms returns to
// the title.
#include <cstdint>

#include "picture_state.h"

namespace veldris {

class ResultState : public PictureState {
  public:
    int Destroy() override;
    int Init() override;
    SceneState* Next() override;
    virtual int DrawDigit(int x, int y, int digit);
    virtual int DrawScore();  // at (200, 210), (232, 210), (264, 210)
    virtual int SetScore(std::int32_t kills);

  private:
    ~ResultState() override = default;
    void DrawOverPicture() override { DrawScore(); }
    std::int32_t kills_ = 0;
};

}  // namespace veldris
