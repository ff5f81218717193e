/*
 * Sets up a drawing environment for a test and tears it down in reverse order. The constructor
 * installs the host, creates a windowless 64×64 device, publishes it as ActiveDevice, sets a
 * perspective projection and opens a scene, so drawing can start at once. Tests clear, draw, then
 * count lit pixels.
 */
#pragma once
// A headless host and a small windowless device published as ActiveDevice, for tests that
// draw game objects and meshes.
#include "device_holder.h"
#include "device_setup.h"
#include "platform/gfx/device.h"
#include "platform/gfx/math.h"
#include "platform/headless_host.h"

namespace veldris_test {

namespace gfx = platform::gfx;

struct DeviceFixture {
    platform::HeadlessHost host;
    gfx::Direct3D* d3d = nullptr;
    gfx::Device* device = nullptr;

    DeviceFixture() {
        platform::SetCurrentHost(&host);
        d3d = gfx::Direct3D::Create(32);
        device = veldris::CreateGameDevice(d3d, nullptr, nullptr, 64, 64);
        veldris::ActiveDevice = device;
        const gfx::Matrix projection = gfx::MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 20.0f);
        device->SetTransform(gfx::TransformState::Projection, &projection);
        device->BeginScene();
    }
    ~DeviceFixture() {
        veldris::ActiveDevice = nullptr;
        device->Release();
        d3d->Release();
        platform::SetCurrentHost(nullptr);
    }
    // A copy would release the same device and remove the host a second time.
    DeviceFixture(const DeviceFixture&) = delete;
    DeviceFixture& operator=(const DeviceFixture&) = delete;

    void Clear() {
        device->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    }
    int LitPixels() const {
        const platform::FrameView f = device->BackBuffer();
        int n = 0;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                // The top byte is masked off, so the opaque black left by Clear counts as unlit;
                // pitch is counted in pixels.
                n += (f.pixels[static_cast<std::size_t>(y) * f.pitch + x] & 0xFFFFFF) != 0 ? 1 : 0;
            }
        }
        return n;
    }
};

}  // namespace veldris_test
