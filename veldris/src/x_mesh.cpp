/*
 * Loads an X-file mesh with a material and texture per subset. Draw renders each subset with its
 * own material and its texture on stage 0. Destroy releases the mesh and every texture that was
 * created.
 */
#include "x_mesh.h"

#include "device_holder.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace veldris {

namespace gfx = platform::gfx;

int XMesh::Destroy() {
    if (mesh_ != nullptr) {
        mesh_->Release();
    }
    for (gfx::Texture* t : textures_) {
        if (t != nullptr) {
            t->Release();
        }
    }
    delete this;
    return 0;
}

int XMesh::Load(const std::string& path) {
    gfx::MaterialBuffer* buffer = nullptr;
    std::uint32_t count = 0;
    const gfx::Result loaded =
        gfx::LoadMeshFromX(path.c_str(), gfx::kMeshManaged, ActiveDevice, &buffer, &count, &mesh_);
    if (gfx::Failed(loaded)) {
        return 1;  // the loader has said which file and why
    }
    subset_count_ = count;
    // Both arrays are sized to the subset count first, so Draw can index them even when texture
    // creation stops part way and leaves the later slots null.
    materials_.assign(count, gfx::Material{});
    textures_.assign(count, nullptr);
    const gfx::XMaterial* records = buffer != nullptr ? buffer->Materials() : nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        materials_[i] = records[i].material;
    }
    int result = 0;
    std::uint32_t failed = 0;
    if (buffer != nullptr &&
        gfx::Failed(gfx::CreateMaterialTextures(ActiveDevice, buffer, textures_.data(), &failed))) {
        // failed is the index, reported by the texture creator, of the material whose texture
        // could not be made.
        const std::string text =
            "Cannot load the texture " + records[failed].texture_filename + " of " + path;
        platform::MessageBox(nullptr, text, "Error", platform::kMbOk);
        result = 1;
    }
    // The buffer is needed only during loading, since the materials have already been copied out.
    if (buffer != nullptr) {
        buffer->Release();
    }
    return result;
}

int XMesh::Draw() {
    if (mesh_ == nullptr) {
        return 0;
    }
    for (std::uint32_t i = 0; i < subset_count_; ++i) {
        ActiveDevice->SetMaterial(&materials_[i]);
        ActiveDevice->SetTexture(0, textures_[i]);
        mesh_->DrawSubset(i);
    }
    return 0;
}

XMesh* CreateXMesh(const std::string& path) {
    auto* mesh = new XMesh();
    mesh->Load(path);
    return mesh;
}

}  // namespace veldris
