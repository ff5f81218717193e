#pragma once
// An enemy: follows its flight path, if one is set, once per pass.
#include <cstdint>

#include "object_base.h"
#include "timer.h"

namespace veldris {

class EnemyCraft;
using FlightPath = void (*)(EnemyCraft* enemy);

class EnemyCraft : public ModelObject {
  public:
    int Destroy() override;
    int Init() override;
    int Update() override;
    virtual std::int32_t GetAge();  // milliseconds since Init
    virtual int SetPath(FlightPath path);

  private:
    ~EnemyCraft() override = default;
    Timer* timer_ = nullptr;
    FlightPath path_ = nullptr;
};

}  // namespace veldris
