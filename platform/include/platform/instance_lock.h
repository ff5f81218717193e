#pragma once
// A lock that one process of this user on this display holds at a time, by name: what a named
// mutex gives a program that must run once. The lock is freed when its holder ends, however it
// ends, so a crashed copy never blocks the next start.
#include <memory>
#include <string_view>

namespace platform {

class InstanceLock {
  public:
    // Null when another process (or another lock of this one) holds the name. When no lock file
    // can be made at all, an unguarded lock is returned so that the program still runs.
    static std::unique_ptr<InstanceLock> TryAcquire(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
