// The mesh object and the loader that builds it from a text X file.
#include "platform/gfx/x_mesh.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <utility>

#include "gfx/x_file.h"
#include "platform/fs.h"
#include "platform/gfx/texture_loader.h"

namespace platform::gfx {
namespace {

using FileKey = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

// The regular file a texture name reaches, so that names spelt differently ("Image\\a.png",
// "./Image//a.png", a link) find one texture.
bool KeyOfFile(const std::string& name, FileKey* key) {
    // Resolves the name through GamePath and asks the file system for its device and inode; a
    // missing path or one that is not a regular file yields false, and the caller then loads that
    // name without sharing.
    struct stat st {};
    if (::stat(GamePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    *key = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

}  // namespace

// Releases the buffers and the device reference that LoadMeshFromX handed over; each pointer is
// checked so members never set are left alone.
Mesh::~Mesh() {
    if (vertices_ != nullptr) {
        vertices_->Release();
    }
    if (indices_ != nullptr) {
        indices_->Release();
    }
    if (device_ != nullptr) {
        device_->Release();
    }
}

Result Mesh::DrawSubset(std::uint32_t subset) {
    // A subset past the end or one with no faces draws nothing and still reports kOk. The start
    // index is first_face * 3 because each face takes three indices: first_face 2 with face_count
    // 5 reads indices 6 to 20.
    if (subset >= subsets_.size() || subsets_[subset].face_count == 0) {
        return kOk;
    }
    const Subset& s = subsets_[subset];
    device_->SetFVF(fvf_);
    device_->SetStreamSource(0, vertices_, 0, stride_);
    device_->SetIndices(indices_);
    return device_->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, vertex_count_,
                                         s.first_face * 3, s.face_count);
}

Result LoadMeshFromX(const char* path, std::uint32_t /*options*/, Device* device,
                     MaterialBuffer** materials, std::uint32_t* material_count, Mesh** mesh) {
    // Every out-parameter is cleared before any check, so a caller sees null pointers and a zero
    // count on each failing return.
    if (mesh != nullptr) {
        *mesh = nullptr;
    }
    if (materials != nullptr) {
        *materials = nullptr;
    }
    if (material_count != nullptr) {
        *material_count = 0;
    }
    if (path == nullptr || device == nullptr || mesh == nullptr) {
        return kErrInvalidCall;
    }
    std::vector<std::uint8_t> bytes;
    // A failed read is reported with its reason and returns kErrNotFound; a parse failure below is
    // reported the same way and returns kErrInvalidData.
    if (const FileRead read = ReadDataFile(path, kMeshFileMaxBytes, &bytes); !read.ok()) {
        ReportNotLoaded(path, read.why);
        return kErrNotFound;
    }
    xfile::MeshData data;
    std::string error;
    if (!xfile::Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &data, &error)) {
        ReportNotLoaded(path, error);
        return kErrInvalidData;
    }

    // The flags and the stride must describe the layout the copy loop writes: position, then
    // normal, then one texture coordinate pair. With both normals and coordinates the stride is 12
    // + 12 + 8 = 32 bytes.
    std::uint32_t fvf = kFvfXyz;
    std::uint32_t stride = 12;
    if (data.has_normals) {
        fvf |= kFvfNormal;
        stride += 12;
    }
    if (data.has_texture_coords) {
        fvf |= kFvfTex1;
        stride += 8;
    }
    const auto vertex_count = static_cast<std::uint32_t>(data.vertices.size());
    const auto face_count = static_cast<std::uint32_t>(data.attributes.size());
    // Up to 65535 vertices take 16-bit indices; 65536 or more switch to 32-bit entries, so 1000
    // faces need 6000 bytes narrow or 12000 wide.
    const bool wide = vertex_count > 0xFFFF;
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    // Both buffers go in the managed pool. If the index buffer fails, the vertex buffer already
    // made is released and the call reports kErrInvalidCall.
    if (Failed(device->CreateVertexBuffer(vertex_count * stride, 0, fvf, kPoolManaged, &vb)) ||
        Failed(device->CreateIndexBuffer(face_count * 3 * (wide ? 4 : 2), 0,
                                         wide ? Format::Index32 : Format::Index16, kPoolManaged,
                                         &ib))) {
        if (vb != nullptr) {
            vb->Release();
        }
        return kErrInvalidCall;
    }
    void* out = nullptr;
    vb->Lock(0, 0, &out, 0);
    auto* dst = static_cast<std::uint8_t*>(out);
    // Each vertex is packed in the declared order, absent parts skipped, so the bytes written per
    // vertex equal stride.
    for (const xfile::MeshVertex& v : data.vertices) {
        const float position[3] = {v.x, v.y, v.z};
        std::memcpy(dst, position, 12);
        dst += 12;
        if (data.has_normals) {
            const float normal[3] = {v.nx, v.ny, v.nz};
            std::memcpy(dst, normal, 12);
            dst += 12;
        }
        if (data.has_texture_coords) {
            const float uv[2] = {v.u, v.v};
            std::memcpy(dst, uv, 8);
            dst += 8;
        }
    }
    vb->Unlock();

    // Faces grouped by material, each group keeping the file's order.
    std::vector<std::uint32_t> order(face_count);
    // The sort is stable, so faces sharing a material keep file order. For attributes {1, 0, 1}
    // the order becomes {1, 0, 2}: subset 0 gets first_face 0 with one face, subset 1 gets
    // first_face 1 with two.
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return data.attributes[a] < data.attributes[b];
    });
    auto* result = new Mesh();
    // One subset per material, indexed by attribute value; a material no face uses keeps
    // face_count 0 and DrawSubset skips it.
    result->subsets_.resize(data.materials.size());
    ib->Lock(0, 0, &out, 0);
    auto* idx = static_cast<std::uint8_t*>(out);
    for (std::uint32_t i = 0; i < face_count; ++i) {
        const std::uint32_t f = order[i];
        Mesh::Subset& s = result->subsets_[data.attributes[f]];
        // Faces arrive sorted, so the first face seen for a material marks where its contiguous
        // run begins.
        if (s.face_count == 0) {
            s.first_face = i;
        }
        ++s.face_count;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = data.triangles[3 * f + c];
            if (wide) {
                std::memcpy(idx, &v, 4);
                idx += 4;
            } else {
                // Only reached when the mesh has at most 65535 vertices.
                const auto v16 = static_cast<std::uint16_t>(v);
                std::memcpy(idx, &v16, 2);
                idx += 2;
            }
        }
    }
    ib->Unlock();
    // The mesh keeps its own device reference, which its destructor releases.
    device->AddRef();
    result->device_ = device;
    result->vertices_ = vb;
    result->indices_ = ib;
    result->fvf_ = fvf;
    result->stride_ = stride;
    result->vertex_count_ = vertex_count;
    result->face_count_ = face_count;
    if (material_count != nullptr) {
        *material_count = static_cast<std::uint32_t>(data.materials.size());
    }
    // The materials are moved into the buffer the caller receives; the count above is taken before
    // that move.
    if (materials != nullptr) {
        *materials = new MaterialBuffer(std::move(data.materials));
    }
    *mesh = result;
    return kOk;
}

Result CreateMaterialTextures(Device* device, const MaterialBuffer* materials, Texture** textures,
                              std::uint32_t* failed) {
    // The caller supplies room for Count() entries. All are nulled first, so materials without a
    // texture name, and any after a failure, stay null.
    if (failed != nullptr) {
        *failed = 0;
    }
    if (device == nullptr || materials == nullptr || textures == nullptr) {
        return kErrInvalidCall;
    }
    const std::uint32_t count = materials->Count();
    std::fill_n(textures, count, nullptr);
    // A file is read and decoded once however many materials name it.
    std::map<FileKey, Texture*> made;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string& name = materials->Materials()[i].texture_filename;
        if (name.empty()) {
            continue;
        }
        FileKey key;
        // Names reaching one file share one texture; names KeyOfFile cannot resolve are loaded
        // separately each time.
        const bool keyed = KeyOfFile(name, &key);
        if (keyed) {
            if (const auto found = made.find(key); found != made.end()) {
                // Each shared entry takes its own reference, so every non-null entry is released
                // once by the caller.
                found->second->AddRef();
                textures[i] = found->second;
                continue;
            }
        }
        const Result r = CreateTextureFromFile(device, name.c_str(), &textures[i]);
        // On the first failing load, failed gets that material's index and the loader's result is
        // returned; entries before it stay filled.
        if (Failed(r)) {
            if (failed != nullptr) {
                *failed = i;
            }
            return r;
        }
        if (keyed) {
            made.emplace(key, textures[i]);
        }
    }
    return kOk;
}

}  // namespace platform::gfx
