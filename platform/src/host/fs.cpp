#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>

#include "host/replace_temporaries.h"

namespace platform {
namespace {

std::atomic<int> g_fail_write{0};

// The saves between making their temporary and a durable rename, and whether a SaveHold keeps
// new ones from beginning. Never destroyed: a process may end while holding them off.
struct Saves {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    bool held = false;
};

Saves& SavesInProgress() {
    static auto* saves = new Saves;
    return *saves;
}

// One save, counted while it lives; it waits to begin while saves are held off.
class Saving {
  public:
    Saving() {
        Saves& saves = SavesInProgress();
        std::unique_lock lock(saves.mutex);
        saves.changed.wait(lock, [&] { return !saves.held; });
        ++saves.running;
    }
    ~Saving() {
        Saves& saves = SavesInProgress();
        std::lock_guard lock(saves.mutex);
        --saves.running;
        saves.changed.notify_all();
    }
    Saving(const Saving&) = delete;
    Saving& operator=(const Saving&) = delete;
};

// One write(2) call, unless a test asked this one to fail.
ssize_t CheckedWrite(int fd, const char* data, std::size_t size) {
    int n = g_fail_write.load();
    while (n > 0 && !g_fail_write.compare_exchange_weak(n, n - 1)) {
    }
    if (n == 1) {
        errno = EIO;
        return -1;
    }
    return write(fd, data, size);
}

bool WriteAll(int fd, std::string_view contents) {
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = CheckedWrite(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string GamePath(std::string_view game_path) {
    std::string path(game_path);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

void InjectReplaceWriteFailure(int nth_write) {
    g_fail_write.store(nth_write < 0 ? 0 : nth_write);
}

SaveHold::SaveHold(std::chrono::milliseconds timeout) {
    Saves& saves = SavesInProgress();
    std::unique_lock lock(saves.mutex);
    if (saves.held) {
        return;  // another hold has them
    }
    saves.held = true;  // none begins while the running ones are waited for
    held_ = saves.changed.wait_for(lock, timeout, [&] { return saves.running == 0; });
    if (!held_) {
        saves.held = false;
        saves.changed.notify_all();
    }
}

SaveHold::~SaveHold() {
    if (held_) {
        Saves& saves = SavesInProgress();
        std::lock_guard lock(saves.mutex);
        saves.held = false;
        saves.changed.notify_all();
    }
}

bool ReplaceFileAtomically(std::string_view path_in, std::string_view contents) {
    const std::string path = GamePath(path_in);
    if (path.empty() || path.back() == '/') {
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string temp_dir = slash == std::string::npos ? std::string() : dir;
    const Saving saving;
    // Saves killed before their rename leave their temporaries; this save clears them.
    RemoveStaleReplaceTemporaries(temp_dir, name);
    std::string temp = ReplaceTemporaryTemplate(temp_dir, name);

    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    // Keep the old file's permissions; a new file gets the usual 0644.
    struct stat st {};
    const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool ok = fchmod(fd, mode) == 0;
    ok = ok && WriteAll(fd, contents);
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; failure here leaves a complete file either way.
    const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
    return true;
}

}  // namespace platform
