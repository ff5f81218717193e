#include "x_mesh.h"

#include "device_holder.h"
#include "platform/gfx/texture_loader.h"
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
    materials_.assign(count, gfx::Material{});
    textures_.assign(count, nullptr);
    const gfx::XMaterial* records = buffer != nullptr ? buffer->Materials() : nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        materials_[i] = records[i].material;
    }
    int result = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string& name = records[i].texture_filename;
        if (name.empty()) {
            continue;
        }
        if (gfx::Failed(gfx::CreateTextureFromFile(ActiveDevice, name.c_str(), &textures_[i]))) {
            const std::string text = "Cannot load the texture " + name + " of " + path;
            platform::MessageBox(nullptr, text, "Error", platform::kMbOk);
            result = 1;
            break;
        }
    }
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
