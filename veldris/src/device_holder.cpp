/*
 * Stores the device pointer that drawing code reads through ActiveDevice.
 */
#include "device_holder.h"

namespace veldris {

platform::gfx::Device* ActiveDevice = nullptr;

int DeviceHolder::Destroy() {
    delete this;
    return 0;
}

int DeviceHolder::SetDevice(platform::gfx::Device* device) {
    // Only the pointer is replaced: the previous device is not released, and Destroy leaves
    // ActiveDevice untouched.
    ActiveDevice = device;
    return 0;
}

}  // namespace veldris
