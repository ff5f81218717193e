#pragma once
// Millisecond stamps from the host clock. The constructor sets none of them: call Reset first.
#include <cstdint>

#include "disposable.h"

namespace veldris {

class Timer : public Disposable {
  public:
    int Destroy() override;
    virtual int Reset();
    virtual std::int32_t Lap();  // now − lap, then lap = now
    virtual int Mark();
    virtual std::int32_t SinceStart();
    virtual std::int32_t SinceMark();

  private:
    std::uint32_t start_ = 0, lap_ = 0, mark_ = 0;
};

}  // namespace veldris
