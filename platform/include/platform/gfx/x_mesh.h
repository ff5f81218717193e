#pragma once
// The utility library's mesh object and its loader for text X files.
//
// LoadMeshFromX reads "xof 03xxtxt " files: templates and comments are skipped, frame matrices
// applied to the meshes inside them, all meshes merged into one, faces of more than three
// corners fanned, normals (MeshNormals, with its own face list: a vertex is made for every
// position-normal pair), texture coordinates and the material list (one material index per
// face, or one for all faces; materials inline or referenced by name) taken over. Binary and
// compressed files are refused. A file that breaks any rule (a count beyond what the rest of
// the file can hold or above the caps, an index out of range, a face of fewer than three
// corners, a normal face list that does not match the faces, a non-finite number, nesting
// deeper than 64 levels, a texture file name longer than a path (4095 bytes), a missing brace)
// fails as a whole: nothing is allocated, the outputs stay null and 0, one line naming the file
// and line goes to stderr.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace platform::gfx {

// One material record of an X file. The material's ambient colour is always 0.
struct XMaterial {
    Material material;
    std::string texture_filename;  // empty when the file names none; stored as written
};

// The material records a load hands back, released by the caller.
class MaterialBuffer : public RefCounted<MaterialBuffer> {
  public:
    const XMaterial* Materials() const { return materials_.data(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(materials_.size()); }

  private:
    friend class RefCounted<MaterialBuffer>;
    friend Result LoadMeshFromX(const char*, std::uint32_t, Device*, MaterialBuffer**,
                                std::uint32_t*, class Mesh**);
    explicit MaterialBuffer(std::vector<XMaterial> materials) : materials_(std::move(materials)) {}
    ~MaterialBuffer() = default;
    std::vector<XMaterial> materials_;
};

// Vertices and triangles in one buffer pair, faces grouped by subset (material index), each
// subset's faces in file order.
class Mesh : public RefCounted<Mesh> {
  public:
    // Sets the mesh's vertex format, stream and indices and draws the subset's faces; a
    // subset without faces draws nothing.
    Result DrawSubset(std::uint32_t subset);
    std::uint32_t GetFVF() const { return fvf_; }
    std::uint32_t GetNumVertices() const { return vertex_count_; }
    std::uint32_t GetNumFaces() const { return face_count_; }
    std::uint32_t SubsetCount() const { return static_cast<std::uint32_t>(subsets_.size()); }
    std::uint32_t SubsetFaceCount(std::uint32_t subset) const {
        return subset < subsets_.size() ? subsets_[subset].face_count : 0;
    }

  private:
    friend class RefCounted<Mesh>;
    friend Result LoadMeshFromX(const char*, std::uint32_t, Device*, MaterialBuffer**,
                                std::uint32_t*, Mesh**);
    Mesh() = default;
    ~Mesh();
    struct Subset {
        std::uint32_t first_face = 0, face_count = 0;
    };
    Device* device_ = nullptr;  // referenced
    VertexBuffer* vertices_ = nullptr;
    IndexBuffer* indices_ = nullptr;
    std::uint32_t fvf_ = 0, stride_ = 0, vertex_count_ = 0, face_count_ = 0;
    std::vector<Subset> subsets_;
};

inline constexpr std::uint32_t kMeshManaged = 0x220;

// path may use '\\'. Missing file: kErrNotFound; a file that is not a valid text X file:
// kErrInvalidData. On success *materials holds *material_count records (a mesh of the file
// without a material list adds one white material for its faces) and *mesh the mesh.
Result LoadMeshFromX(const char* path, std::uint32_t options, Device* device,
                     MaterialBuffer** materials, std::uint32_t* material_count, Mesh** mesh);

// The textures a load's materials name, read as CreateTextureFromFile reads them: textures[i]
// (materials->Count() entries) gets material i's texture, or null when it names none. Names of
// one file, however spelt, give one texture referenced once for each material that names it, so
// the caller releases every non-null entry. Stops at the first texture that cannot be made: its
// result is returned, *failed set to that material's index and the entries from it on are null.
Result CreateMaterialTextures(Device* device, const MaterialBuffer* materials, Texture** textures,
                              std::uint32_t* failed);

}  // namespace platform::gfx
