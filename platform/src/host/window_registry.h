#pragma once
// Windows published for other processes of the same user on the same display, so that
// FindWindow sees another running copy. Each window holds an exclusive lock on its own record
// file in a private directory (under $XDG_RUNTIME_DIR); a record whose lock is free belongs to
// a process that has ended and is removed. A record is written as a temporary and renamed into
// place; the temporaries of processes that died in between are removed when a window is
// published.
#include <memory>
#include <string>
#include <string_view>

namespace platform::host {

class RegistryEntry {
  public:
    // Null when the registry directory is unusable (then nothing is published).
    static std::unique_ptr<RegistryEntry> Publish(std::string_view class_name,
                                                  std::string_view title);
    ~RegistryEntry();
    RegistryEntry(const RegistryEntry&) = delete;
    RegistryEntry& operator=(const RegistryEntry&) = delete;
    void SetTitle(std::string_view title);

  private:
    RegistryEntry(int fd, std::string path, std::string class_name);
    int fd_;
    std::string path_;
    std::string class_name_;
};

// True when a window of another process matches (empty class or title matches any).
bool FindPublishedWindow(std::string_view class_name, std::string_view title);

// The directory used; empty when none can be made.
std::string RegistryDirectory();

}  // namespace platform::host
