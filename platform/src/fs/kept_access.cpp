#include "fs/kept_access.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {
namespace {

struct AclFree {
    void operator()(acl_t acl) const { acl_free(acl); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, AclFree>;

constexpr std::string_view kOwnerLost = "its owner cannot be kept; left as it is";
constexpr std::string_view kGroupLost = "its group cannot be kept; left as it is";
constexpr std::string_view kListLost = "its access list cannot be kept; left as it is";

bool Refuse(std::string_view reason, std::string* why) {
    *why = reason;
    return false;
}

bool Failed(int error, std::string* why) {
    *why = std::generic_category().message(error);
    return false;
}

unsigned PermissionBits(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0) {
        return 0;
    }
    return (acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) |
           (acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

// Calls `visit` with the tag of each entry of acl and the entry.
void ForEachEntry(acl_t acl, const std::function<void(acl_tag_t, acl_entry_t)>& visit) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) == 0) {
            visit(tag, entry);
        }
    }
}

GroupClassBits FromMode(mode_t mode) {
    return {(mode >> 3) & 7u, mode & 7u, {}};
}

GroupClassBits FromAcl(acl_t acl) {
    GroupClassBits bits;
    unsigned mask = 7;
    ForEachEntry(acl, [&](acl_tag_t tag, acl_entry_t entry) {
        const unsigned granted = PermissionBits(entry);
        if (tag == ACL_GROUP_OBJ) {
            bits.owning_group = granted;
        } else if (tag == ACL_GROUP) {
            bits.named_groups.push_back(granted);
        } else if (tag == ACL_MASK) {
            mask = granted;
        } else if (tag == ACL_OTHER) {
            bits.other = granted;
        }
    });
    bits.owning_group &= mask;
    for (unsigned& named : bits.named_groups) {
        named &= mask;
    }
    return bits;
}

// The owner's entry readable and writable, as the saved file's mode always is.
void MakeOwnerReadWrite(acl_t acl) {
    ForEachEntry(acl, [](acl_tag_t tag, acl_entry_t entry) {
        acl_permset_t set = nullptr;
        if (tag == ACL_USER_OBJ && acl_get_permset(entry, &set) == 0) {
            acl_add_perm(set, ACL_READ);
            acl_add_perm(set, ACL_WRITE);
            acl_set_permset(entry, set);
        }
    });
}

// What `read` (a call that fills a buffer of the size given, or says the size with none)
// answers; nothing when it fails.
std::optional<std::vector<char>> ReadSized(const std::function<ssize_t(char*, std::size_t)>& read) {
    for (int attempt = 0; attempt < 4; ++attempt) {  // the value may grow between the calls
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t n = size == 0 ? 0 : read(buffer.data(), buffer.size());
        if (n >= 0) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The extended attributes but the system's own (the ACLs among them), where the file system and
// the user's rights allow both the read and the write.
void CopyExtendedAttributes(const std::string& from, int to) {
    const auto names = ReadSized(
        [&](char* buffer, std::size_t size) { return listxattr(from.c_str(), buffer, size); });
    if (!names) {
        return;
    }
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->data() + at);
        at += name.size() + 1;
        if (name.starts_with("system.")) {
            continue;
        }
        const auto value = ReadSized([&](char* buffer, std::size_t size) {
            return getxattr(from.c_str(), name.c_str(), buffer, size);
        });
        if (value) {
            fsetxattr(to, name.c_str(), value->data(), value->size(), 0);
        }
    }
}

}  // namespace

bool GroupChangeWidens(const GroupClassBits& bits) {
    if (bits.owning_group != bits.other) {
        return true;
    }
    for (const unsigned named : bits.named_groups) {
        if ((bits.owning_group & ~named) != 0) {
            return true;  // a member of that group and of the new one gains the owning group's
        }
    }
    return false;
}

bool KeepAccess(int fd, const std::string& old_path, const struct stat& old, mode_t mode,
                std::string* why) {
    struct stat made {};
    if (fstat(fd, &made) != 0) {
        return Failed(errno, why);
    }
    // Only a process that may give files away (root) keeps another user's as theirs. The rename
    // would make the file this user's, free to change who may use it: refused.
    if (made.st_uid != old.st_uid && fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0) {
        return Refuse(kOwnerLost, why);
    }
    Acl acl(acl_get_file(old_path.c_str(), ACL_TYPE_ACCESS));
    if (!acl && errno != ENOTSUP && errno != ENOSYS) {
        return Refuse(kListLost, why);  // there may be one that is not known
    }
    if (made.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
        GroupChangeWidens(acl ? FromAcl(acl.get()) : FromMode(old.st_mode))) {
        return Refuse(kGroupLost, why);  // the user is not in the file's group
    }
    if (fchmod(fd, mode) != 0) {
        return Failed(errno, why);
    }
    // The old file's ACL when it has entries beyond its mode, or when a folder's default ACL gave
    // the temporary entries the old file does not have.
    if (acl && (acl_equiv_mode(acl.get(), nullptr) != 0 || acl_extended_fd(fd) != 0)) {
        MakeOwnerReadWrite(acl.get());
        if (acl_set_fd(fd, acl.get()) != 0) {
            return Refuse(kListLost, why);
        }
    }
    CopyExtendedAttributes(old_path, fd);
    return true;
}

}  // namespace platform
