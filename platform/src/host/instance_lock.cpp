/*
 * Gives at most one holder per name a non-blocking exclusive flock on a lock file in the registry
 * directory. It returns null only when another open file already holds that lock. When the
 * directory or the file is unusable, it returns a lock with fd -1, so the caller goes on as if it
 * held the lock. The lock lasts until the destructor closes the descriptor.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/window_registry.h"

namespace platform {

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(std::string_view name) {
    const std::string dir = host::RegistryDirectory();
    if (dir.empty()) {
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    // Names may hold any bytes: the file is named by a 64-bit FNV-1a hash of the name.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    char file[32];
    // The name is "/", 16 hex digits and ".lock", 22 characters plus the terminator, so it fits
    // the 32-byte buffer.
    std::snprintf(file, sizeof file, "/%016llx.lock", static_cast<unsigned long long>(hash));
    const int fd = open((dir + file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

}  // namespace platform
