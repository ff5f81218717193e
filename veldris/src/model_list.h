#pragma once
// The loaded meshes, owned, by id.
#include <cstdint>

#include "pooled_list.h"
#include "x_mesh.h"

namespace veldris {

class ModelList : public PooledList {
  public:
    int Destroy() override;  // destroys every mesh
    virtual int Register(XMesh* mesh, std::int32_t* id);
    virtual XMesh* GetMesh(std::int32_t id) const;
    // Destroys the mesh when the slot holds one and frees the id; an empty slot stays as it is.
    virtual int Remove(std::int32_t id);
};

}  // namespace veldris
