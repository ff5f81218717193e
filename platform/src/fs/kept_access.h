#pragma once
// Who may use a saved file: the new file a save renames into place is given the owner, group,
// mode, POSIX access ACL and other extended attributes of the file it replaces, so that a save
// never lets in anyone the old file kept out.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// The permission bits (4 read, 2 write, 1 execute) that reach the users who are neither the
// file's owner nor named in its ACL, as the old file grants them: the owning group's (masked by
// the ACL's mask), every named group's (masked), and everyone else's.
struct GroupClassBits {
    unsigned owning_group = 0;
    unsigned other = 0;
    std::vector<unsigned> named_groups;
};

// Whether giving the file another owning group lets someone in: the old group's members fall to
// what `other` (or a named group) grants, the new group's rise to the owning group's bits.
bool GroupChangeWidens(const GroupClassBits& bits);

// Gives the temporary `fd` (just made by this process, nothing written yet) what the old file
// `old_path` (found as `old`) has: its owner and group, `mode`, its access ACL with the owner's
// entry made readable and writable as `mode` is, and its other extended attributes (user.*,
// security.*, trusted.*) where the file system and the user's rights allow. True when the new
// file lets in no one the old one kept out. Otherwise false with *why set: the system's reason,
// or that the owner, the group or the access list cannot be kept (a group that cannot be kept
// is let go when that widens nothing, GroupChangeWidens).
bool KeepAccess(int fd, const std::string& old_path, const struct stat& old, mode_t mode,
                std::string* why);

}  // namespace platform
