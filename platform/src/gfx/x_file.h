#pragma once
// The text X-file reader behind LoadMeshFromX: bytes in, merged triangles and materials out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/x_mesh.h"

namespace platform::gfx::xfile {

// Caps on what one file may declare.
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
inline constexpr std::uint32_t kMaxVertices = 1u << 20;
inline constexpr std::uint32_t kMaxFaces = 1u << 20;
inline constexpr std::uint32_t kMaxFaceCorners = 64;
inline constexpr std::uint32_t kMaxMaterials = 4096;
inline constexpr std::size_t kMaxTextureName = 4095;  // the longest path a file opens by
inline constexpr int kMaxDepth = 64;

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};

struct MeshData {
    bool has_normals = false;
    bool has_texture_coords = false;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> triangles;   // three vertex indices a triangle
    std::vector<std::uint32_t> attributes;  // material index of each triangle
    std::vector<XMaterial> materials;
};

// False with *error set to "line N: what" for any file that breaks a rule; *out is then empty.
bool Parse(const char* data, std::size_t size, MeshData* out, std::string* error);

}  // namespace platform::gfx::xfile
