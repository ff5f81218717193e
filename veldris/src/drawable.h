#pragma once
// Something that draws itself with the device's current world transform.
#include "disposable.h"

namespace veldris {

class Drawable : public Disposable {
  public:
    virtual int Init() = 0;
    virtual int Draw() = 0;
};

}  // namespace veldris
