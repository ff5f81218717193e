#include "scene_factory.h"

#include "device_holder.h"

namespace veldris {
namespace {

class BlackScreenState : public SceneState {
  public:
    int Destroy() override {
        delete this;
        return 0;
    }
    int Init() override { return 0; }
    int Update() override { return 0; }
    int Draw() override {
        ActiveDevice->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer,
                            0xFF000000u, 1.0f, 0);
        return 0;
    }
    int GetState() override { return 0; }
    SceneState* Next() override { return nullptr; }
};

}  // namespace

SceneState* SceneStateFactory(int type) {
    return type == 4 ? new BlackScreenState() : nullptr;
}

}  // namespace veldris
