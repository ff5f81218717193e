#pragma once
// Device set-up shared by the scenes: sampler filters, and the start of a menu scene's frame.
#include <cstdint>

#include "framework/graphics_system.h"

namespace tirowan {

// Texture stage 0: wrap in u and v, point filtering.
void UseWrapAndPointSampling(framework::GraphicsSystem& graphics);
// Stage 0 filters only (point or linear), for a picture turned on screen.
void UsePointFilter(framework::GraphicsSystem& graphics);
void UseLinearFilter(framework::GraphicsSystem& graphics);

// Clears the picture to an opaque colour and the depth buffer to 1.0, then sets the default
// stage states and alpha blending: the start of every menu scene's frame.
void BeginMenuFrame(framework::GraphicsSystem& graphics, std::uint8_t red, std::uint8_t green,
                    std::uint8_t blue);

}  // namespace tirowan
