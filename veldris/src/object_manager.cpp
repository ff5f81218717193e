/*
 * Owns objects in a vector of slots, together with a stack of freed ids. Add fills the most
 * recently freed slot or appends a new one. Remove destroys the object, nulls its slot and pushes
 * its id onto the stack. Count includes empty slots, LiveCount subtracts them, and the draw and
 * update passes skip empty slots.
 */
#include "object_manager.h"

namespace veldris {

int ObjectManager::Destroy() {
    for (ObjectBase* object : slots_) {
        if (object != nullptr) {
            object->Destroy();
        }
    }
    delete this;
    return 0;
}

std::int32_t ObjectManager::Count() const {
    return static_cast<std::int32_t>(slots_.size());
}

std::int32_t ObjectManager::LiveCount() const {
    return Count() - static_cast<std::int32_t>(freed_.size());
}

int ObjectManager::CreateObject(XMesh* mesh, BoundingBox* box, int type, std::int32_t* id) {
    GameObject* object = CreateGameObject(type);
    // Init runs before SetMesh and SetBox because Init clears both.
    object->Init();
    object->SetMesh(mesh);
    object->SetBox(box);
    return Add(object, id);
}

int ObjectManager::Add(ObjectBase* object, std::int32_t* id) {
    std::int32_t given;
    if (freed_.empty()) {
        slots_.push_back(object);
        // When appending, the new id is the last index.
        given = Count() - 1;
    } else {
        // For example, with ids 0–2 live, Remove(1) then Remove(2) leaves freed_ as [1, 2]; the
        // next Add gets 2, and the one after gets 1.
        given = freed_.back();
        freed_.pop_back();
        slots_[static_cast<std::size_t>(given)] = object;
    }
    if (id != nullptr) {
        *id = given;
    }
    return 0;
}

int ObjectManager::Remove(std::int32_t id) {
    ObjectBase*& slot = slots_[static_cast<std::size_t>(id)];
    if (slot == nullptr) {
        // An empty slot is not pushed again, so an id is never in freed_ twice and is never handed
        // to two objects.
        return 1;
    }
    slot->Destroy();
    slot = nullptr;
    freed_.push_back(id);
    return 0;
}

ObjectBase* ObjectManager::Get(std::int32_t id) const {
    // id must be below Count(), and an empty slot gives null.
    return slots_[static_cast<std::size_t>(id)];
}

int ObjectManager::DrawAll() {
    for (ObjectBase* object : slots_) {
        if (object != nullptr) {
            object->Draw();
        }
    }
    return 0;
}

int ObjectManager::DrawBoxes() {
    for (ObjectBase* object : slots_) {
        if (object != nullptr) {
            object->DrawBox();
        }
    }
    return 0;
}

int ObjectManager::UpdateAll() {
    for (ObjectBase* object : slots_) {
        if (object != nullptr) {
            object->Update();
        }
    }
    return 0;
}

}  // namespace veldris
