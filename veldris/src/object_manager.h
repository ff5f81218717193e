#pragma once
// Every game object, owned, by id; ids of removed objects are reused, the last freed first.
#include <cstdint>
#include <vector>

#include "object_base.h"

namespace veldris {

class ObjectManager : public Disposable {
  public:
    int Destroy() override;  // destroys every object
    virtual std::int32_t Count() const;
    virtual std::int32_t LiveCount() const;
    virtual int CreateObject(XMesh* mesh, BoundingBox* box, int type, std::int32_t* id);
    virtual int Add(ObjectBase* object, std::int32_t* id);  // id may be null
    virtual int Remove(std::int32_t id);  // 1 for an empty slot, which is left alone
    virtual ObjectBase* Get(std::int32_t id) const;
    virtual int Init() { return 0; }
    virtual int DrawAll();
    virtual int DrawBoxes();
    virtual int UpdateAll();

  private:
    ~ObjectManager() override = default;
    std::vector<ObjectBase*> slots_;
    std::vector<std::int32_t> freed_;
};

}  // namespace veldris
