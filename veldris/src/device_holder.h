#pragma once
// Publishes the device to every drawing operation of the game.
#include "disposable.h"
#include "platform/gfx/device.h"

namespace veldris {

// Not owned: the entry creates and releases the device.
extern platform::gfx::Device* ActiveDevice;

class DeviceHolder : public Disposable {
  public:
    int Destroy() override;
    virtual int SetDevice(platform::gfx::Device* device);
};

}  // namespace veldris
