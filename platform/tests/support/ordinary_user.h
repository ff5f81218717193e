#pragma once
// Saves as an ordinary user would make them. Permissions bind no one when the tests run as
// root, so there the save runs in a child process that drops to uid/gid 65534 (nobody); a
// non-root run makes it in this process.
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace games_test {

inline constexpr uid_t kOrdinaryUser = 65534;

// Hands the folder to the user that OrdinaryUserRun runs as (when root; otherwise it is ours).
inline bool GiveFolderToOrdinaryUser(const std::filesystem::path& folder) {
    return geteuid() != 0 || chown(folder.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
}

// Hands a file to the user that OrdinaryUserRun runs as (when root; otherwise it is ours).
inline bool GiveFileToOrdinaryUser(const std::filesystem::path& file) {
    return geteuid() != 0 || chown(file.c_str(), kOrdinaryUser, kOrdinaryUser) == 0;
}

// A file the ordinary user cannot read: root's with mode 000 when root, our own with mode 000
// otherwise.
inline bool MakeUnreadable(const std::filesystem::path& file) {
    return chmod(file.c_str(), 0) == 0;
}

// Who a child process runs as when the tests run as root.
struct RunAs {
    uid_t uid = kOrdinaryUser;
    gid_t gid = kOrdinaryUser;
    std::vector<gid_t> groups;  // supplementary
};

// Runs body in a child process: as `as` when root, as ourselves otherwise. What body returns (0 =
// as expected, else a code saying which check failed), or -1 when the child could not become
// that user or did not end normally (a signal ended it). Output of the child on stderr goes where
// this process's goes.
inline int ChildRun(const std::function<int()>& body, const RunAs& as = {}) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(as.groups.size(), as.groups.data()) != 0 ||
                               setgid(as.gid) != 0 || setuid(as.uid) != 0)) {
            _exit(255);
        }
        const int code = body();
        std::fflush(stderr);
        _exit(code < 0 || code > 254 ? 254 : code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The value body returns (0 = as expected, else a code saying which check failed), or -1 when
// the child could not become the ordinary user or did not end normally. When root, body runs in
// a child process as the ordinary user (ChildRun, in the supplementary `groups`); otherwise in
// this process. Output of the child on stderr goes where this process's goes (CaptureStderr
// around the call catches it).
inline int OrdinaryUserRun(const std::function<int()>& body,
                           const std::vector<gid_t>& groups = {}) {
    return geteuid() != 0 ? body() : ChildRun(body, {kOrdinaryUser, kOrdinaryUser, groups});
}

}  // namespace games_test
