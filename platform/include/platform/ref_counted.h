#pragma once
// Reference counting in the COM manner, shared by the platform's interface objects: a new
// object holds one reference and the last Release deletes it. A class derives from
// RefCounted<Itself>, keeps its destructor private and befriends RefCounted<Itself>.
#include <cstdint>

namespace platform {

template <typename Derived>
class RefCounted {
  public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    std::uint32_t AddRef() { return ++refs_; }
    std::uint32_t Release() {
        const std::uint32_t left = --refs_;
        if (left == 0) {
            delete static_cast<Derived*>(this);
        }
        return left;
    }

  protected:
    RefCounted() = default;
    ~RefCounted() = default;

  private:
    std::uint32_t refs_ = 1;
};

}  // namespace platform
