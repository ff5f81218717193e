/*
 * Hands out integer ids for pointers. Add reuses the id that Release pushed most recently, or
 * appends a slot when none is free. Get indexes the slot directly, so an id stays usable until it
 * is released or the list is cleared.
 */
#include "pooled_list.h"

namespace veldris {

int PooledList::Destroy() {
    Clear();
    delete this;
    return 0;
}

std::int32_t PooledList::Append(void* entry) {
    slots_.push_back(entry);
    return Count() - 1;
}

std::int32_t PooledList::ReuseFreed(void* entry) {
    // Reached only through Add when freed_ is non-empty: after releasing 2 and then 5, the next
    // Add returns 5.
    const std::int32_t id = freed_.back();
    slots_[static_cast<std::size_t>(id)] = entry;
    freed_.pop_back();
    return id;
}

std::int32_t PooledList::Count() const {
    return static_cast<std::int32_t>(slots_.size());
}

std::int32_t PooledList::LiveCount() const {
    return Count() - static_cast<std::int32_t>(freed_.size());
}

int PooledList::Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    freed_.clear();
    return 0;
}

std::int32_t PooledList::Add(void* entry) {
    return freed_.empty() ? Append(entry) : ReuseFreed(entry);
}

int PooledList::Release(std::int32_t id) {
    slots_[static_cast<std::size_t>(id)] = nullptr;
    freed_.push_back(id);
    return 0;
}

void* PooledList::Get(std::int32_t id) const {
    return slots_[static_cast<std::size_t>(id)];
}

}  // namespace veldris
