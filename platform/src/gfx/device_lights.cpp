// Material and lights of the device's lighting stage.
#include <cmath>

#include "gfx/device_impl.h"

namespace platform::gfx {
namespace {

// Light indices are sparse on the system this stands in for; a cap keeps the table small.
constexpr std::uint32_t kMaxLightIndex = 1u << 16;

// Every slot that LightEnable creates gets this light: a white diffuse directional light pointing
// along +z. Its other fields keep their Light{} values.
Light DefaultLight() {
    Light l;
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 0};
    l.direction = {0, 0, 1};
    return l;
}

// Rejects a colour if any channel is NaN or infinite.
bool Finite(const ColorValue& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

Result Device::SetMaterial(const Material* material) {
    if (material == nullptr) {
        return kErrInvalidCall;
    }
    impl_->material = *material;
    return kOk;
}

Result Device::GetMaterial(Material* material) const {
    if (material == nullptr) {
        return kErrInvalidCall;
    }
    *material = impl_->material;
    return kOk;
}

// Only point, spot and directional lights with finite colours are accepted. Growing the table
// leaves the new slots in between as value-initialised LightSlots, which are disabled and get no
// DefaultLight. Setting a light never changes whether it is enabled.
Result Device::SetLight(std::uint32_t index, const Light* light) {
    if (light == nullptr || index >= kMaxLightIndex ||
        (light->type != LightType::Point && light->type != LightType::Spot &&
         light->type != LightType::Directional) ||
        !Finite(light->diffuse) || !Finite(light->specular) || !Finite(light->ambient)) {
        return kErrInvalidCall;
    }
    auto& lights = impl_->lights;
    if (index >= lights.size()) {
        lights.resize(index + 1);
    }
    lights[index].light = *light;
    return kOk;
}

// Fails for an index that was never set or enabled.
Result Device::GetLight(std::uint32_t index, Light* light) const {
    const auto& lights = impl_->lights;
    if (light == nullptr || index >= lights.size()) {
        return kErrInvalidCall;
    }
    *light = lights[index].light;
    return kOk;
}

Result Device::LightEnable(std::uint32_t index, bool enable) {
    if (index >= kMaxLightIndex) {
        return kErrInvalidCall;
    }
    auto& lights = impl_->lights;
    if (index >= lights.size()) {
        // Every slot this call creates, not just the one at index, is filled with DefaultLight.
        // Enabling a never-set index therefore gives the default directional light.
        const std::size_t old = lights.size();
        lights.resize(index + 1);
        for (std::size_t i = old; i <= index; ++i) {
            lights[i].light = DefaultLight();
        }
    }
    lights[index].enabled = enable;
    return kOk;
}

Result Device::GetLightEnable(std::uint32_t index, bool* enable) const {
    const auto& lights = impl_->lights;
    if (enable == nullptr || index >= lights.size()) {
        return kErrInvalidCall;
    }
    *enable = lights[index].enabled;
    return kOk;
}

}  // namespace platform::gfx
