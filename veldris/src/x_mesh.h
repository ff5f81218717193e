#pragma once
// A model from an X file with one material and texture per subset.
#include <cstdint>
#include <string>
#include <vector>

#include "drawable.h"
#include "platform/gfx/x_mesh.h"

namespace veldris {

class XMesh : public Drawable {
  public:
    int Destroy() override;
    int Init() override { return 0; }
    // Each subset with its material and texture; an empty mesh draws nothing.
    int Draw() override;
    // 0 on success, 1 on failure. A texture that cannot be loaded shows an "Error" box naming
    // it and the X file and returns 1: every subset keeps its material and draws, the textures
    // from the failed one on stay null.
    virtual int Load(const std::string& path);

    std::uint32_t SubsetCount() const { return subset_count_; }
    platform::gfx::Texture* SubsetTexture(std::uint32_t i) const { return textures_[i]; }
    const platform::gfx::Material& SubsetMaterial(std::uint32_t i) const { return materials_[i]; }

  private:
    ~XMesh() override = default;
    std::vector<platform::gfx::Material> materials_;
    platform::gfx::Mesh* mesh_ = nullptr;
    std::vector<platform::gfx::Texture*> textures_;
    std::uint32_t subset_count_ = 0;
};

// A new mesh after its Load, whether that succeeded or not.
XMesh* CreateXMesh(const std::string& path);

}  // namespace veldris
