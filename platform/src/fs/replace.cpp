#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>

#include "fs/kept_access.h"
#include "fs/replace_temporaries.h"
#include "fs/write_rules.h"
#include "platform_testing/save_faults.h"

namespace platform {
namespace {

std::atomic<int> g_fail_write{0};
std::atomic<void (*)(const char*)> g_temporary_made{nullptr};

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
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

namespace testing {

void FailNthSaveWrite(int nth_write) {
    g_fail_write.store(nth_write < 0 ? 0 : nth_write);
}

void OnSaveTemporaryMade(void (*action)(const char* temporary)) {
    g_temporary_made.store(action);
}

}  // namespace testing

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
    const auto say = [&path](std::string_view why) {
        ReportNotSaved(path, why);
        return false;
    };
    const auto fail = [&say](int error) { return say(std::generic_category().message(error)); };
    if (path.empty() || path.back() == '/') {
        return fail(path.empty() ? ENOENT : EISDIR);
    }
    // A link is saved through: the new file replaces the one it leads to, and the link stays.
    std::string target = path;
    if (!FollowLinks(&target)) {
        return fail(errno);
    }
    struct stat st {};
    const bool there = stat(target.c_str(), &st) == 0;
    if (there && ReadOnly(target, st)) {
        return say("the file is read-only; left as it is");
    }
    const std::string temp_dir = FolderOf(target);
    const std::string dir = temp_dir.empty() ? "." : temp_dir;
    const std::string name = target.substr(temp_dir.size());
    // Nothing is ever renamed or removed in an append-only folder: a temporary made there would
    // stay for good.
    if (Attributes(dir, STATX_ATTR_APPEND) != 0) {
        return say("its folder is append-only; left as it is");
    }
    const Saving saving;
    // Saves killed before their rename leave their temporaries; this save clears them.
    const ReplaceTemporaries temporaries(temp_dir, name);
    temporaries.RemoveStale();
    std::string temp = temporaries.Template();

    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return fail(errno);
    }
    if (const auto made = g_temporary_made.load()) {
        made(temp.c_str());
    }
    std::string why;
    const auto step = [&why](bool done) {
        if (!done && why.empty()) {
            why = std::generic_category().message(errno);
        }
        return done;
    };
    // Who may use the file stays as it was, and its mode is made readable and writable by its
    // owner (a file saved unreadable would lose every later save); a new file gets the usual
    // 0644. All of it before a byte is written.
    bool ok = there ? KeepAccess(fd, target, st, (st.st_mode & 07777) | 0600, &why)
                    : step(fchmod(fd, 0644) == 0);
    ok = ok && step(WriteAll(fd, contents));
    ok = ok && step(fsync(fd) == 0);
    ok = step(close(fd) == 0) && ok;
    ok = ok && step(rename(temp.c_str(), target.c_str()) == 0);
    if (!ok) {
        if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
            why += "; its temporary " + temp + " could not be removed";
        }
        return say(why);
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
