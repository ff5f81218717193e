#pragma once
// The rules every file this layer writes keeps: a write goes to the file a path's links lead to,
// and never over a file the user protected. Shared by the atomic replace, the record files' guard
// and the log.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

// The folder part of path, with its final '/' ("" for a bare name).
std::string FolderOf(const std::string& path);

// Follows symbolic links from *path to the file a save should replace: the end of the chain,
// which need not exist (a dangling link saves to its target). A relative target is relative
// to its link's folder. False with errno set when a link cannot be read or the chain loops.
bool FollowLinks(std::string* path);

// The attributes among `wanted` (STATX_ATTR_APPEND ...) that the file system reports set on
// path; none when it reports none.
std::uint64_t Attributes(const std::string& path, std::uint64_t wanted);

// A file the user protected: no one may write it (as a read-only file is on the system these
// games come from, whoever runs them), or the running user may not, or it is flagged immutable
// or append-only. A plain write would be refused; the rename of a save would not always be, so
// it is refused here. A folder is the rename's to refuse. st is the file's status (stat,
// following links).
bool ReadOnly(const std::string& target, const struct stat& st);

}  // namespace platform
