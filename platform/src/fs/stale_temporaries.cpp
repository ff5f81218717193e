/*
 * Decides which leftover temporaries may be deleted. The caller maps each name to its writer's
 * pid. A regular file whose writer no longer exists is removed. WriterGone and ParsePid supply the
 * two halves of that test.
 */
#include "fs/stale_temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace platform {

bool WriterGone(pid_t pid) {
    // Signal 0 only probes for the process: EPERM means it exists under another user, so only
    // ESRCH counts as gone.
    return pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

pid_t ParsePid(std::string_view digits) {
    if (digits.empty() || digits.front() < '1' || digits.front() > '9') {
        return 0;  // no sign, no leading zero: one spelling per pid
    }
    pid_t pid = 0;
    const char* last = digits.data() + digits.size();
    // from_chars fails on a number past pid_t's range, so an overlong one also gives 0.
    const auto [end, ec] = std::from_chars(digits.data(), last, pid);
    return ec == std::errc() && end == last ? pid : 0;
}

void RemoveStaleTemporaries(const std::string& dir,
                            const std::function<pid_t(std::string_view name)>& writer_of) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (WriterGone(writer_of(entry)) &&
            it->symlink_status(ec).type() == fs::file_type::regular) {
            fs::remove(it->path(), ec);
        }
        ec.clear();  // one entry that cannot be removed does not stop the scan
    }
}

}  // namespace platform
