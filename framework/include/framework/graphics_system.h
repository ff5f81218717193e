#pragma once
// The framework's core object: the render device for the game window (created with the
// hardware -> software vertex processing -> reference fallback), its present parameters for
// resets and the full-screen switch, the numbered blend presets, the default texture-stage
// set-up, and a keyboard device that is set up but that no game reads.
//
// Held by value by the application object; everything else gets a non-owning pointer.
#include <array>
#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/keyboard_device.h"
#include "platform/window.h"

namespace framework {

// The numbered presets of SetBlendMode; any other value only enables blending.
enum BlendMode : int {
    kBlendOpaque = 1,
    kBlendAlpha = 2,
    kBlendAdditive = 3,
    kBlendMultiply = 4,
    kBlendPremultipliedAlpha = 5,
    kBlendInvertDest = 6,
    kBlendTextureAdd = 7,
};

class GraphicsSystem {
  public:
    GraphicsSystem() = default;
    GraphicsSystem(const GraphicsSystem&) = delete;
    GraphicsSystem& operator=(const GraphicsSystem&) = delete;
    // Releases the device, then the Direct3D object, then unacquires and releases the keyboard,
    // then the input object.
    virtual ~GraphicsSystem();

    // 0 when a device exists, 1 when none could be created.
    virtual int Init(platform::WindowHandle window, platform::InstanceHandle instance, int width,
                     int height);
    // Copies the 256-byte keyboard state (by DirectInput key code); returns 0.
    virtual int ReadKeyboard();
    // 1 when the key's state byte has its top bit set.
    virtual int IsKeyDown(int key_code) const;
    virtual void SetUserValue(const std::int32_t* value) { user_value_ = *value; }
    virtual std::int32_t GetUserValue() const { return user_value_; }
    // Full-screen present parameters, a pop-up window style, and a device reset; returns 0.
    virtual int SetFullScreen();
    // Stage 0: colour and alpha MODULATE of TEXTURE and DIFFUSE. Returns 0.
    virtual int SetDefaultStageStates();
    // Applies a BlendMode preset. Returns 0.
    virtual int SetBlendMode(int mode);
    // Copies the present parameters into *buffer and returns buffer.
    virtual platform::gfx::PresentParameters* GetPresentParameters(
        platform::gfx::PresentParameters* buffer) const;
    virtual platform::gfx::Device* GetDevice() const { return device_; }
    virtual platform::WindowHandle GetWindowHandle() const { return window_; }
    virtual platform::InstanceHandle GetInstanceHandle() const { return instance_; }
    virtual int GetWidth() const { return width_; }
    virtual int GetHeight() const { return height_; }

    // The keyboard device, null when it could not be set up (nothing reads it).
    platform::KeyboardDevice* GetKeyboard() const { return keyboard_; }

  private:
    platform::gfx::Direct3D* direct3d_ = nullptr;
    platform::gfx::Device* device_ = nullptr;
    platform::DirectInput* input_ = nullptr;
    platform::KeyboardDevice* keyboard_ = nullptr;
    platform::gfx::PresentParameters present_{};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    platform::WindowHandle window_ = nullptr;
    platform::InstanceHandle instance_ = nullptr;
    std::array<std::uint8_t, 256> key_state_{};
    std::int32_t user_value_ = 0;
};

// Presents the whole back buffer to the window; when that fails (a lost device) resets the
// device with a copy of the stored present parameters. The reset's result is not looked at:
// the next failed present tries again.
void PresentOrReset(GraphicsSystem& graphics);

}  // namespace framework
