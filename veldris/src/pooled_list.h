#pragma once
// A growable array of pointers where an id is an index, plus a stack of freed ids: additions
// reuse the most recently freed id first. Entries are not owned here.
#include <cstdint>
#include <vector>

#include "disposable.h"

namespace veldris {

class PooledList : public Disposable {
  public:
    int Destroy() override;
    virtual std::int32_t Append(void* entry);
    virtual std::int32_t ReuseFreed(void* entry);
    virtual std::int32_t Count() const;
    virtual std::int32_t LiveCount() const;
    virtual int Clear();
    virtual std::int32_t Add(void* entry);
    // Nulls the slot and frees its id; callers release only occupied slots.
    virtual int Release(std::int32_t id);
    virtual void* Get(std::int32_t id) const;

  protected:
    ~PooledList() override = default;
    std::vector<void*> slots_;
    std::vector<std::int32_t> freed_;
};

}  // namespace veldris
