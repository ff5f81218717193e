#pragma once
// One frame: the rules and keys of the current state, every picture of its screen, the setting
// messages, then the present (with one Reset attempt when it fails).
#include "globals.h"
#include "platform/gfx/device.h"
#include "platform/window.h"
#include "texture_table.h"

namespace tavulora {

// The render and texture-stage states the game draws with: depth test, no lighting, alpha
// blending, texture times diffuse, the screen-vertex format.
void SetStartupStates(platform::gfx::Device* device);

void RunFrame(platform::gfx::Device* device, const TextureTable& textures,
              platform::gfx::PresentParameters* params, platform::WindowHandle window, Globals& g);

}  // namespace tavulora
