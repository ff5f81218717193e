#include "fs/replace_temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kUniqueSuffix = 6;  // the XXXXXX mkstemp fills in

std::string Prefix(const std::string& name) {
    return "." + name + ".tmp-";
}

bool ProcessGone(pid_t pid) {
    return pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

// The writer's pid when entry is "<prefix><pid>-XXXXXX", else 0.
pid_t WriterOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() + 1 + kUniqueSuffix ||
        entry.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const std::size_t dash = entry.size() - kUniqueSuffix - 1;
    if (entry[dash] != '-') {
        return 0;
    }
    pid_t pid = 0;
    const char* first = entry.data() + prefix.size();
    const char* last = entry.data() + dash;
    const auto [end, ec] = std::from_chars(first, last, pid);
    return ec == std::errc() && end == last ? pid : 0;
}

}  // namespace

std::string ReplaceTemporaryTemplate(const std::string& dir, const std::string& name) {
    return dir + Prefix(name) + std::to_string(getpid()) + "-" + std::string(kUniqueSuffix, 'X');
}

void RemoveStaleReplaceTemporaries(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string prefix = Prefix(name);
    std::error_code ec;
    fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (ProcessGone(WriterOf(entry, prefix)) && it->is_regular_file(ec)) {
            fs::remove(it->path(), ec);
        }
        ec.clear();  // one entry that cannot be removed does not stop the scan
    }
}

}  // namespace platform
