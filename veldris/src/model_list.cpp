/*
 * Owns meshes in pooled slots. Register stores a mesh and reports its id, and Remove destroys the
 * mesh and frees the id. Destroy empties every slot before PooledList releases its storage.
 */
#include "model_list.h"

namespace veldris {

int ModelList::Destroy() {
    for (std::int32_t id = 0; id < Count(); ++id) {
        // Empty slots are skipped.
        if (Get(id) != nullptr) {
            Remove(id);
        }
    }
    return PooledList::Destroy();
}

int ModelList::Register(XMesh* mesh, std::int32_t* id) {
    *id = Add(mesh);
    return 0;
}

XMesh* ModelList::GetMesh(std::int32_t id) const {
    return static_cast<XMesh*>(Get(id));
}

int ModelList::Remove(std::int32_t id) {
    if (XMesh* mesh = GetMesh(id)) {
        // The mesh is destroyed before its slot is freed.
        mesh->Destroy();
        Release(id);
    }
    return 0;
}

}  // namespace veldris
