#pragma once
// The player's ship: arrow keys change its roll, pitch and yaw rates (units of 2 degrees) and
// move it within ±1; the attitude is applied for one draw and then falls back, the rates
// damped by one unit a pass after the draw.
#include "object_base.h"

namespace veldris {

class Ship : public ModelObject {
  public:
    virtual int BankRight() = 0;
    virtual int BankLeft() = 0;
    virtual int Dive() = 0;
    virtual int Climb() = 0;
    virtual int ApplyAttitude() = 0;

  protected:
    ~Ship() override = default;
};

class PlayerShip : public Ship {
  public:
    int Init() override;
    int Draw() override;  // as any object, then ResetAttitude(0)
    int BankRight() override;
    int BankLeft() override;
    int Dive() override;
    int Climb() override;
    int ApplyAttitude() override;
    virtual int ResetAttitude(float angle);
    virtual int DampRates();

    float roll_rate = 0, pitch_rate = 0, yaw_rate = 0;

  private:
    ~PlayerShip() override = default;
};

// A new PlayerShip for type 0, null for any other; Init is not called.
PlayerShip* CreatePlayerShip(int type);

}  // namespace veldris
