/*
 * Device helpers shared by the scenes. Every sampler setting goes to texture stage 0. The sampler
 * helpers return without effect when the graphics system has no device. BeginMenuFrame clears the
 * picture to an opaque colour and the depth buffer to 1.0. It then resets the stage states and
 * alpha blending. Scenes switch filters mid-frame, as the title does around its turning band, so
 * the last call before a draw decides its filtering.
 */
#include "screen_setup.h"

namespace tirowan {
namespace {

using platform::gfx::Address;
using platform::gfx::Filter;
using platform::gfx::SamplerState;

// Min and mag filters are always set together, so a picture looks the same whether scaled up or
// down.
void SetFilters(framework::GraphicsSystem& graphics, Filter filter) {
    platform::gfx::Device* device = graphics.GetDevice();
    if (device == nullptr) {
        return;
    }
    device->SetSamplerState(0, SamplerState::MinFilter, static_cast<std::uint32_t>(filter));
    device->SetSamplerState(0, SamplerState::MagFilter, static_cast<std::uint32_t>(filter));
}

}  // namespace

void UseWrapAndPointSampling(framework::GraphicsSystem& graphics) {
    platform::gfx::Device* device = graphics.GetDevice();
    if (device == nullptr) {
        return;
    }
    device->SetSamplerState(0, SamplerState::AddressU, static_cast<std::uint32_t>(Address::Wrap));
    device->SetSamplerState(0, SamplerState::AddressV, static_cast<std::uint32_t>(Address::Wrap));
    SetFilters(graphics, Filter::Point);
}

void UsePointFilter(framework::GraphicsSystem& graphics) {
    SetFilters(graphics, Filter::Point);
}

void UseLinearFilter(framework::GraphicsSystem& graphics) {
    SetFilters(graphics, Filter::Linear);
}

void BeginMenuFrame(framework::GraphicsSystem& graphics, std::uint8_t red, std::uint8_t green,
                    std::uint8_t blue) {
    platform::gfx::Device* device = graphics.GetDevice();
    if (device != nullptr) {
        // The colour is packed as ARGB with full alpha; (255, 192, 64) gives 0xFFFFC040.
        const std::uint32_t color = 0xFF000000u | (std::uint32_t{red} << 16) |
                                    (std::uint32_t{green} << 8) | std::uint32_t{blue};
        device->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer, color,
                      1.0f, 0);
    }
    // These run even without a device, outside the clear's null check.
    graphics.SetDefaultStageStates();
    graphics.SetBlendMode(framework::kBlendAlpha);
}

}  // namespace tirowan
