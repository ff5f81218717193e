/*
 * Checks a write makes before it touches a file: FolderOf splits off the folder, FollowLinks finds
 * the file a save lands on, and Attributes and ReadOnly tell whether that file may be replaced.
 */
#include "fs/write_rules.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace platform {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool FollowLinks(std::string* path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows in one path
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat st {};
        if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return true;  // nothing there, or no link: the write itself says what fails
        }
        std::vector<char> target(PATH_MAX);
        // readlink writes no terminating NUL, and a result that fills the whole buffer may have
        // been cut, so such a result is refused.
        const ssize_t n = readlink(path->c_str(), target.data(), target.size());
        if (n < 0) {
            return false;
        }
        if (n == 0 || static_cast<std::size_t>(n) >= target.size()) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        // A relative target is joined to the current link's folder: "/a/b/link" pointing at "c"
        // becomes "/a/b/c".
        const std::string next(target.data(), static_cast<std::size_t>(n));
        *path = next.front() == '/' ? next : FolderOf(*path) + next;
    }
    errno = ELOOP;
    return false;
}

std::uint64_t Attributes(const std::string& path, std::uint64_t wanted) {
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE, &sx) != 0) {
        return 0;
    }
    // Masking by stx_attributes_mask counts only the attributes this file system reports on. A
    // failed statx gives none.
    return sx.stx_attributes & sx.stx_attributes_mask & wanted;
}

bool ReadOnly(const std::string& target, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
        return false;
    }
    return (st.st_mode & 0222) == 0 ||
           (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) ||
           Attributes(target, STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND) != 0;
}

}  // namespace platform
