/*
 * Publishes each window as a fixed-size record file in a private per-user, per-display directory,
 * and lets other processes find it. Publish writes the record to a "<pid>-<serial>.tmp" file,
 * takes an exclusive flock on it and renames it to ".win". The descriptor stays open, so the lock
 * lasts as long as the RegistryEntry. FindPublishedWindow skips its own process's records and
 * deletes any record whose lock it can take. Otherwise it compares the class and title lines.
 * SetTitle rewrites the record in place through the held descriptor.
 */
#include "host/window_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fs/stale_temporaries.h"

namespace platform::host {
namespace {

// Every record is exactly this long, so a rewrite with a shorter title covers the whole old one
// without truncating the file.
constexpr std::size_t kRecordSize = 4096;  // class '\n' title '\n', zero padded
constexpr std::string_view kTemporarySuffix = ".tmp";

// The writer's pid when name is one of Publish's temporaries, "<pid>-<serial>.tmp", else 0.
pid_t TemporaryWriter(std::string_view name) {
    if (!name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_suffix(kTemporarySuffix.size());
    const std::size_t dash = name.find('-');
    const std::string_view serial =
        dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
    const bool numbered =
        !serial.empty() && serial.find_first_not_of("0123456789") == std::string_view::npos;
    return numbered ? ParsePid(name.substr(0, dash)) : 0;
}

bool EnsurePrivateDir(const std::string& dir) {
    // An existing directory is accepted and then checked. lstat makes a symlink fail, the
    // directory must be owned by the effective user, and it must have no group or other permission
    // bits.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        return false;
    }
    return (st.st_mode & 0077) == 0;
}

std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    // An unset or empty DISPLAY becomes "none", and each character outside letters, digits, '.'
    // and '-' becomes '_', so ":0" gives "_0" and no slash can enter the path.
    std::string name = display && *display ? display : "none";
    for (char& c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) {
            c = '_';
        }
    }
    return name;
}

std::string MakeRecord(std::string_view class_name, std::string_view title) {
    std::string record;
    record.append(class_name).append("\n").append(title).append("\n");
    // A class and title together longer than the record are cut off, which can drop the second
    // newline; FindPublishedWindow then skips that record.
    if (record.size() > kRecordSize) {
        record.resize(kRecordSize);
    }
    record.resize(kRecordSize, '\0');
    return record;
}

bool WriteRecord(int fd, const std::string& record) {
    // pwrite writes at offset 0 whatever the file offset is, and a short write counts as failure.
    return pwrite(fd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size());
}

}  // namespace

// Uses $XDG_RUNTIME_DIR, else $HOME/.cache (created here if needed), else gives up. Two private
// levels are then ensured below it, and a failed .cache creation shows up when the next level
// cannot be made.
std::string RegistryDirectory() {
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        base = runtime;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.cache";
        mkdir(base.c_str(), 0700);
    } else {
        return {};
    }
    std::string dir = base + "/festival-games-windows";
    if (!EnsurePrivateDir(dir)) {
        return {};
    }
    dir += "/" + DisplayName();
    if (!EnsurePrivateDir(dir)) {
        return {};
    }
    return dir;
}

std::unique_ptr<RegistryEntry> RegistryEntry::Publish(std::string_view class_name,
                                                      std::string_view title) {
    // The serial counts windows within this process; together with the pid it keeps each stem
    // apart from every other live publisher.
    static std::atomic<unsigned> serial{0};
    const std::string dir = RegistryDirectory();
    if (dir.empty()) {
        return nullptr;
    }
    // Processes that died between making their temporary and renaming it left it behind.
    RemoveStaleTemporaries(dir, TemporaryWriter);
    const std::string stem = dir + "/" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    const std::string temp = stem + std::string(kTemporarySuffix);
    const std::string path = stem + ".win";
    // Locked before it gets its visible name, so a finder never sees it unlocked.
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return nullptr;
    }
    // Any failure removes the temporary, so the record never appears under its .win name unlocked.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteRecord(fd, MakeRecord(class_name, title)) ||
        rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        close(fd);
        return nullptr;
    }
    // The entry keeps the descriptor open, because closing it would release the lock and let
    // finders delete the record.
    return std::unique_ptr<RegistryEntry>(new RegistryEntry(fd, path, std::string(class_name)));
}

RegistryEntry::RegistryEntry(int fd, std::string path, std::string class_name)
    : fd_(fd), path_(std::move(path)), class_name_(std::move(class_name)) {}

// The name is removed before closing releases the lock.
RegistryEntry::~RegistryEntry() {
    unlink(path_.c_str());
    close(fd_);
}

// The write's result is ignored; if it fails, the old title stays visible.
void RegistryEntry::SetTitle(std::string_view title) {
    WriteRecord(fd_, MakeRecord(class_name_, title));
}

bool FindPublishedWindow(std::string_view class_name, std::string_view title) {
    const std::string dir = RegistryDirectory();
    if (dir.empty()) {
        return false;
    }
    DIR* d = opendir(dir.c_str());
    if (!d) {
        return false;
    }
    // This process's records begin with "<pid>-", so a process never finds its own windows;
    // "123-5.win" does not match the prefix "12-".
    const std::string own_prefix = std::to_string(getpid()) + "-";
    bool found = false;
    // The loop ends at the first match or at the end of the directory.
    while (!found) {
        const dirent* entry = readdir(d);
        if (!entry) {
            break;
        }
        const std::string name = entry->d_name;
        // At least one character must come before ".win".
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".win") != 0 ||
            name.rfind(own_prefix, 0) == 0) {
            continue;
        }
        const std::string path = dir + "/" + name;
        // Without waiting, and only a regular file: a FIFO in a record's place is passed over.
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            continue;
        }
        // A shared lock succeeds only when no exclusive lock is held, so the record's publisher
        // has ended.
        if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
            unlink(path.c_str());  // its process has ended
            close(fd);
            continue;
        }
        std::string record(kRecordSize, '\0');
        const ssize_t n = pread(fd, record.data(), record.size(), 0);
        close(fd);
        if (n <= 0) {
            continue;
        }
        record.resize(static_cast<std::size_t>(n));
        // Both newlines must be present: "Main\nScore 10\n" followed by zeros gives class "Main"
        // and title "Score 10".
        const std::size_t first = record.find('\n');
        const std::size_t second =
            first == std::string::npos ? std::string::npos : record.find('\n', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string_view cls(record.data(), first);
        const std::string_view ttl(record.data() + first + 1, second - first - 1);
        // An empty class or title matches anything.
        found = (class_name.empty() || cls == class_name) && (title.empty() || ttl == title);
    }
    closedir(d);
    return found;
}

}  // namespace platform::host
