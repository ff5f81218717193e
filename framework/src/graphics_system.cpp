/*
 * Owns the Direct3D device and a DirectInput keyboard for one window. Init creates the Direct3D
 * object, builds windowed present parameters from the adapter's current display format, and tries
 * device types from the hardware device down to the reference rasterizer. SetFullScreen rewrites
 * those parameters, restyles the window and resets the device with them. The blend and stage-state
 * helpers set fixed-function state on stage 0. PresentOrReset presents a frame, or resets the
 * device with a copy of the stored parameters when presenting fails.
 */
#include "framework/graphics_system.h"

namespace framework {

using namespace platform::gfx;

namespace {
constexpr std::uint32_t kSdkVersion = 32;
}

GraphicsSystem::~GraphicsSystem() {
    // The device is released before the Direct3D object that created it, and the keyboard is
    // unacquired before it is released.
    if (device_ != nullptr) {
        device_->Release();
        device_ = nullptr;
    }
    if (direct3d_ != nullptr) {
        direct3d_->Release();
        direct3d_ = nullptr;
    }
    if (keyboard_ != nullptr) {
        keyboard_->Unacquire();
        keyboard_->Release();
        keyboard_ = nullptr;
    }
    if (input_ != nullptr) {
        input_->Release();
        input_ = nullptr;
    }
}

int GraphicsSystem::Init(platform::WindowHandle window, platform::InstanceHandle instance,
                         int width, int height) {
    window_ = window;
    instance_ = instance;
    width_ = width;
    height_ = height;

    direct3d_ = Direct3D::Create(kSdkVersion);
    // A failure here or below returns 1 and leaves what was already created for the destructor to
    // release.
    if (direct3d_ == nullptr) {
        return 1;
    }
    DisplayMode mode;
    if (Failed(direct3d_->GetAdapterDisplayMode(0, &mode))) {
        return 1;
    }
    // Value-initialised first, so the back-buffer size stays 0 in windowed mode and the format
    // matches the desktop mode.
    present_ = PresentParameters{};
    present_.back_buffer_format = mode.format;
    present_.swap_effect = SwapEffect::Discard;
    present_.windowed = 1;
    present_.enable_auto_depth_stencil = 1;
    present_.auto_depth_stencil_format = Format::D24S8;
    present_.presentation_interval = kPresentIntervalImmediate;

    struct Attempt {
        DeviceType type;
        std::uint32_t behavior;
    };
    static constexpr Attempt kAttempts[] = {
        {DeviceType::Hal, kCreateHardwareVertexProcessing},
        {DeviceType::Hal, kCreateSoftwareVertexProcessing},
        {DeviceType::Ref, kCreateSoftwareVertexProcessing},
    };
    // The attempts run in order: hardware device with hardware vertex processing, then with
    // software vertex processing, then the reference device. The first success ends the search.
    for (const Attempt& attempt : kAttempts) {
        if (Succeeded(direct3d_->CreateDevice(0, attempt.type, window, attempt.behavior, &present_,
                                              &device_))) {
            break;
        }
        // A failed call may have written the out pointer, so it is cleared. After all three
        // attempts fail device_ is null and Init returns 1.
        device_ = nullptr;
    }
    if (device_ == nullptr) {
        return 1;
    }
    // Linear filtering on stage 0 for both shrinking and enlarging textures.
    device_->SetSamplerState(0, SamplerState::MinFilter,
                             static_cast<std::uint32_t>(Filter::Linear));
    device_->SetSamplerState(0, SamplerState::MagFilter,
                             static_cast<std::uint32_t>(Filter::Linear));

    // The keyboard: set up and acquired, results untested; nothing reads it.
    platform::DirectInput::Create(instance, platform::kDirectInputVersion, &input_);
    if (input_ != nullptr) {
        input_->CreateDevice(platform::DeviceKind::kSystemKeyboard, &keyboard_);
    }
    if (keyboard_ != nullptr) {
        keyboard_->SetDataFormat(platform::DataFormat::kKeyboard);
        // With background access, the keyboard can be read even when the window is not in front.
        keyboard_->SetCooperativeLevel(window,
                                       platform::kDisclExclusive | platform::kDisclBackground);
        keyboard_->Acquire();
    }
    return 0;
}

int GraphicsSystem::ReadKeyboard() {
    if (keyboard_ != nullptr) {
        // Fills key_state_ with one byte per key. Without a keyboard the previous contents stay.
        keyboard_->GetDeviceState(static_cast<std::uint32_t>(key_state_.size()), key_state_.data());
    }
    return 0;
}

int GraphicsSystem::IsKeyDown(int key_code) const {
    // The key code is masked to 0..255, so any int gives an index in that range; the result is the
    // top bit of that key's byte.
    return key_state_[static_cast<std::size_t>(key_code) & 0xFFu] >> 7;
}

int GraphicsSystem::SetFullScreen() {
    // The full-screen parameters use the size given to Init and a fixed 32-bit X8R8G8B8 format in
    // place of the desktop format.
    present_.windowed = 0;
    present_.back_buffer_width = static_cast<std::uint32_t>(width_);
    present_.back_buffer_height = static_cast<std::uint32_t>(height_);
    present_.back_buffer_format = Format::X8R8G8B8;
    present_.swap_effect = SwapEffect::Discard;
    present_.enable_auto_depth_stencil = 1;
    present_.auto_depth_stencil_format = Format::D24S8;
    present_.presentation_interval = kPresentIntervalImmediate;

    // The window becomes a borderless popup of the back-buffer size before the device reset.
    // kSwpNoMove keeps its position, so the 0, 0 passed here is ignored.
    platform::SetWindowLong(window_, platform::kGwlStyle,
                            static_cast<std::int32_t>(platform::kWsPopup | platform::kWsVisible));
    platform::SetWindowPos(window_, nullptr, 0, 0, width_, height_,
                           platform::kSwpFrameChanged | platform::kSwpNoMove);
    if (device_ != nullptr) {
        device_->Reset(&present_);
    }
    return 0;
}

int GraphicsSystem::SetDefaultStageStates() {
    if (device_ == nullptr) {
        return 0;
    }
    // The texture's colour and alpha are multiplied by the vertex diffuse colour, which is how a
    // sprite's colour and alpha tint its texture.
    const auto modulate = static_cast<std::uint32_t>(TextureOp::Modulate);
    device_->SetTextureStageState(0, StageState::ColorOp, modulate);
    device_->SetTextureStageState(0, StageState::ColorArg1, kTaTexture);
    device_->SetTextureStageState(0, StageState::ColorArg2, kTaDiffuse);
    device_->SetTextureStageState(0, StageState::AlphaOp, modulate);
    device_->SetTextureStageState(0, StageState::AlphaArg1, kTaTexture);
    device_->SetTextureStageState(0, StageState::AlphaArg2, kTaDiffuse);
    return 0;
}

// Every mode except opaque ends by enabling alpha blending. An unknown mode enables it with
// whatever factors are already set. kBlendTextureAdd switches stage 0 to adding texture and
// diffuse and keeps the previous blend factors; SetDefaultStageStates switches it back to
// modulation.
int GraphicsSystem::SetBlendMode(int mode) {
    if (device_ == nullptr) {
        return 0;
    }
    const auto set = [this](RenderState state, std::uint32_t value) {
        device_->SetRenderState(state, value);
    };
    const auto factors = [&set](Blend source, Blend dest) {
        set(RenderState::SrcBlend, static_cast<std::uint32_t>(source));
        set(RenderState::DestBlend, static_cast<std::uint32_t>(dest));
    };
    switch (mode) {
        case kBlendOpaque:
            set(RenderState::AlphaBlendEnable, 0);
            return 0;
        case kBlendAlpha:
            factors(Blend::SrcAlpha, Blend::InvSrcAlpha);
            break;
        case kBlendAdditive:
            factors(Blend::One, Blend::One);
            break;
        case kBlendMultiply:
            factors(Blend::Zero, Blend::SrcColor);
            break;
        case kBlendPremultipliedAlpha:
            factors(Blend::One, Blend::InvSrcAlpha);
            break;
        case kBlendInvertDest:
            factors(Blend::InvDestColor, Blend::InvSrcAlpha);
            break;
        case kBlendTextureAdd: {
            const auto add = static_cast<std::uint32_t>(TextureOp::Add);
            device_->SetTextureStageState(0, StageState::ColorOp, add);
            device_->SetTextureStageState(0, StageState::ColorArg1, kTaTexture);
            device_->SetTextureStageState(0, StageState::ColorArg2, kTaDiffuse);
            device_->SetTextureStageState(0, StageState::AlphaOp, add);
            device_->SetTextureStageState(0, StageState::AlphaArg1, kTaTexture);
            device_->SetTextureStageState(0, StageState::AlphaArg2, kTaDiffuse);
            break;
        }
        default:
            break;
    }
    set(RenderState::AlphaBlendEnable, 1);
    return 0;
}

PresentParameters* GraphicsSystem::GetPresentParameters(PresentParameters* buffer) const {
    *buffer = present_;
    return buffer;
}

void PresentOrReset(GraphicsSystem& graphics) {
    Device* device = graphics.GetDevice();
    if (device == nullptr) {
        return;
    }
    // When presenting fails, as it does on a lost device, the device is reset with the current
    // parameters. If the reset fails as well, the next frame's present fails again and retries it.
    if (Failed(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        PresentParameters params;
        graphics.GetPresentParameters(&params);
        device->Reset(&params);
    }
}

}  // namespace framework
