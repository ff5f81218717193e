// Who may use a saved file afterwards (owner, group, POSIX access ACL, extended attributes), and
// the saves' temporaries: a write past the file-size limit, an append-only folder, a file name
// near the system's limit, and the removal of temporaries that dead writers left (the saves'
// and the window registry's).
#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fifo_watchdog.h"
#include "fs/kept_access.h"
#include "host/window_registry.h"
#include "ordinary_user.h"
#include "platform/fs.h"
#include "platform_testing/save_faults.h"
#include "sdl/process_guards.h"

namespace {

namespace fs = std::filesystem;
using games_test::ChildRun;
using games_test::kOrdinaryUser;
using games_test::OrdinaryUserRun;
using games_test::RunAs;
using platform::ReplaceFileAtomically;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

struct Owned {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

Owned OwnedBy(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// The file's access ACL in short text ("u::rw-,u:4243:---,g::rw-,m::rw-,o::r--"); empty when
// the file system keeps none.
std::string AccessList(const fs::path& path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) {
        return {};
    }
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

bool SetList(const fs::path& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t acl = acl_from_text(text);
    if (acl == nullptr) {
        return false;
    }
    const bool set = acl_set_file(path.c_str(), type, acl) == 0;
    acl_free(acl);
    return set;
}

// Whether `as` may open path for reading (the tests run as root; its rights bind no one).
bool MayRead(const fs::path& path, uid_t uid, std::vector<gid_t> groups = {}) {
    return ChildRun(
               [&] {
                   const int fd = open(path.c_str(), O_RDONLY);
                   if (fd < 0) {
                       return 1;
                   }
                   close(fd);
                   return 0;
               },
               RunAs{uid, uid, std::move(groups)}) == 0;
}

// A pid no process has: a child's, once it has ended and been waited for.
pid_t DeadPid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// The temporaries (".<name>.tmp-..." files) in a folder.
std::vector<std::string> TemporariesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().filename().string().find(".tmp-") != std::string::npos) {
            names.push_back(e.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The FS_*_FL flags of path; nullopt when the file system keeps none or they cannot be read.
std::optional<int> Flags(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    const bool read = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return read ? std::optional<int>(flags) : std::nullopt;
}

bool SetFlags(const fs::path& path, int flags) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const bool set = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return set;
}

// Each case in a folder of its own, data/ in it, both the ordinary user's; the working directory
// is the folder, as a game's is its program's folder.
class SaveAccess : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fs_save_access_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir));
        ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir / "data"));
        fs::current_path(dir);
    }
    void TearDown() override {
        platform::testing::OnSaveTemporaryMade(nullptr);
        fs::current_path(fs::temp_directory_path());
        // Flags a case left would keep the folder from being removed.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
            if (!e.is_symlink() && Flags(e.path()).value_or(0) != 0) {
                SetFlags(e.path(), 0);
            }
        }
        SetFlags(dir / "data", 0);
        fs::remove_all(dir);
    }
    // A new file of the ordinary user's, with these contents and mode.
    fs::path UsersFile(const std::string& name, mode_t mode,
                       const std::string& contents = "old\n") {
        const fs::path file = dir / "data" / name;
        fs::remove(file);  // nothing of an earlier case's file (its access list) stays
        WriteFile(file, contents);
        EXPECT_TRUE(games_test::GiveFileToOrdinaryUser(file));
        EXPECT_EQ(chmod(file.c_str(), mode), 0);
        return file;
    }
    fs::path dir;
};

// What a child said on stderr, through a pipe: under a file-size limit, a line written into a
// captured file would itself be past the limit.
struct ChildResult {
    int code = -1;  // ChildRun's answer: -1 when a signal ended the child
    std::string said;
};

ChildResult RunWithStderrPiped(const std::function<int()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    ChildResult result;
    result.code = ChildRun([&] {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        return body();
    });
    close(fds[1]);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        result.said.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    return result;
}

// A write past the file-size limit (RLIMIT_FSIZE) would end the process with SIGXFSZ. With the
// signal ignored, as every game ignores it from its start, the save fails with EFBIG, says so,
// leaves the old file and no temporary, and the process goes on.
TEST_F(SaveAccess, AWritePastTheFileSizeLimitFailsTheSaveAndThePlayGoesOn) {
    struct Case {
        const char* name;
        bool signal_ignored;
        rlim_t limit;
        std::size_t bytes;  // of the new contents
        bool saved;
    };
    const Case cases[] = {
        {"limit 0", true, 0, 4, false},
        {"past 1024 bytes, after a first write that fits", true, 1024, 5000, false},
        {"within 1024 bytes", true, 1024, 1000, true},
        {"limit 0, the signal not ignored: the process ends", false, 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsersFile("score.txt", 0644, "old record\n");
        const std::string contents(c.bytes, 'n');
        const ChildResult child = RunWithStderrPiped([&] {
            if (c.signal_ignored) {
                platform::sdl::IgnoreFileSizeSignal();
            }
            const rlimit limit{c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return 1;
            }
            return ReplaceFileAtomically("data\\score.txt", contents) == c.saved ? 0 : 2;
        });
        if (!c.signal_ignored) {
            EXPECT_EQ(child.code, -1) << "the process was not ended by SIGXFSZ";
            EXPECT_EQ(child.said, "");
        } else {
            EXPECT_EQ(child.code, 0);
            EXPECT_EQ(child.said, c.saved ? "" : "data/score.txt: not saved: File too large\n");
        }
        EXPECT_EQ(ReadAll(dir / "data/score.txt"), c.saved ? contents : "old record\n");
        if (c.signal_ignored) {
            EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{});
        }
        for (const std::string& left : TemporariesIn(dir / "data")) {
            fs::remove(dir / "data" / left);  // the killed save's
        }
    }
}

// The user's own file in a group: kept when the user is in it. When the user is not (the group
// cannot be kept), the new file would be in the user's group: refused when that lets someone in
// (the new group gains the group's bits, or the old group falls to what everyone else gets),
// saved when the group's bits and everyone else's are the same.
TEST_F(SaveAccess, TheGroupIsKeptOrTheSaveRefusedWhenLosingItWouldLetSomeoneIn) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give files to other groups";
    }
    constexpr gid_t kGroup = 4242;
    constexpr gid_t kDeniedGroup = 4245;
    struct Case {
        mode_t mode;
        const char* access_list;  // set on the file when given
        std::vector<gid_t> user_in;
        bool saved;
        gid_t group_after;
    };
    const std::string refused =
        "data/score.txt: not saved: its group cannot be kept; left as it is\n";
    const Case cases[] = {
        {0660, nullptr, {}, false, kGroup},
        {0604, nullptr, {}, false, kGroup},  // the group kept out of what everyone may read
        {0660, nullptr, {kGroup}, true, kGroup},
        {0640, "u::rw-,g::r--,g:4245:---,m::r--,o::---", {kGroup}, true, kGroup},
        {0644, nullptr, {}, true, kOrdinaryUser},
        {0600, nullptr, {}, true, kOrdinaryUser},
        // The owning group's r--, everyone's r--, but a named group denied: a member of it and of
        // the new owning group would gain r--.
        {0644, "u::rw-,g::r--,g:4245:---,m::r--,o::r--", {}, false, kGroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + (c.access_list ? c.access_list : "") +
                     (c.user_in.empty() ? ", not in the group" : ", in the group"));
        const fs::path file = UsersFile("score.txt", c.mode);
        ASSERT_EQ(chown(file.c_str(), kOrdinaryUser, kGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.access_list != nullptr) {
            ASSERT_TRUE(SetList(file, c.access_list));
        }
        const std::string list_before = AccessList(file);
        const bool denied_before = !MayRead(file, 4246, {kDeniedGroup});
        ::testing::internal::CaptureStderr();
        const int code = OrdinaryUserRun(
            [&] { return ReplaceFileAtomically("data\\score.txt", "new\n") == c.saved ? 0 : 1; },
            c.user_in);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.saved ? "" : refused);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadAll(file), c.saved ? "new\n" : "old\n");
        const Owned after = OwnedBy(file);
        EXPECT_EQ(after.uid, kOrdinaryUser);
        EXPECT_EQ(after.gid, c.group_after);
        EXPECT_EQ(after.mode, c.mode);
        EXPECT_EQ(AccessList(file), list_before);
        EXPECT_EQ(!MayRead(file, 4246, {kDeniedGroup}), denied_before);
        EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{});
    }
}

// The rule itself, for the cases real files above do not reach.
TEST(GroupChange, WidensWhenTheOwningGroupAndEveryoneElseDifferOrANamedGroupIsDeniedMore) {
    struct Case {
        platform::GroupClassBits bits;
        bool widens;
    };
    const Case cases[] = {
        {{6, 0, {}}, true},      {{0, 4, {}}, true},   {{4, 4, {}}, false},
        {{0, 0, {}}, false},     {{4, 4, {0}}, true},  {{4, 4, {4}}, false},
        {{4, 4, {6, 4}}, false}, {{0, 0, {0}}, false}, {{7, 7, {7, 5}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::GroupChangeWidens(c.bits), c.widens)
            << c.bits.owning_group << " " << c.bits.other << " " << c.bits.named_groups.size();
    }
}

// A user's file with an access ACL keeps it: a user it denies still cannot read the saved file,
// one it lets in still can, and the owner's entry is made readable and writable as the mode is.
TEST_F(SaveAccess, TheAccessListIsKept) {
    const bool root = geteuid() == 0;  // only root can try reading as other users
    struct Case {
        mode_t mode;
        const char* before;
        const char* after;
        uid_t denied;   // may not read, before and after
        uid_t allowed;  // may read, before and after
    };
    const Case cases[] = {
        {0664, "u::rw-,u:4243:---,g::rw-,m::rw-,o::r--", "u::rw-,u:4243:---,g::rw-,m::rw-,o::r--",
         4243, 4244},
        {0640, "u::rw-,g::r--,u:4244:r--,m::r--,o::---", "u::rw-,u:4244:r--,g::r--,m::r--,o::---",
         4243, 4244},
        {0200, "u::-w-,u:4244:r--,g::---,m::r--,o::---", "u::rw-,u:4244:r--,g::---,m::r--,o::---",
         4243, 4244},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const fs::path file = UsersFile("config.txt", c.mode);
        if (!SetList(file, c.before)) {
            GTEST_SKIP() << "the file system keeps no access lists";
        }
        if (root) {
            ASSERT_FALSE(MayRead(file, c.denied));
            ASSERT_TRUE(MayRead(file, c.allowed));
        }
        const int code = OrdinaryUserRun(
            [] { return ReplaceFileAtomically("data\\config.txt", "new\n") ? 0 : 1; });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadAll(file), "new\n");
        EXPECT_EQ(AccessList(file), c.after);
        EXPECT_EQ(OwnedBy(file).uid, root ? kOrdinaryUser : geteuid());
        if (root) {
            EXPECT_FALSE(MayRead(file, c.denied));
            EXPECT_TRUE(MayRead(file, c.allowed));
        }
    }
}

// A folder's default ACL is what a new file gets; it does not reach a file being replaced, which
// keeps what it had.
TEST_F(SaveAccess, AFoldersDefaultListReachesANewFileOnly) {
    const bool root = geteuid() == 0;  // only root can try reading as other users
    const fs::path file = UsersFile("config.txt", 0600);
    if (!SetList(dir / "data", "u::rwx,u:4243:rw-,g::r-x,m::rwx,o::r-x", ACL_TYPE_DEFAULT)) {
        GTEST_SKIP() << "the file system keeps no access lists";
    }
    const int code = OrdinaryUserRun([] {
        return ReplaceFileAtomically("data\\config.txt", "new\n") &&
                       ReplaceFileAtomically("data\\fresh.txt", "new\n")
                   ? 0
                   : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(AccessList(file), "u::rw-,g::---,o::---");
    EXPECT_EQ(AccessList(dir / "data/fresh.txt"), "u::rw-,u:4243:rw-,g::r-x,m::r--,o::r--");
    if (root) {
        EXPECT_FALSE(MayRead(file, 4243));
        EXPECT_TRUE(MayRead(dir / "data/fresh.txt", 4243));
    }
}

// A save that renames a new file into place makes it the saver's. Root's save keeps the user's
// file theirs; the user's save of another user's file (one they may write) would make it theirs,
// free to change who may use it: refused.
TEST_F(SaveAccess, TheOwnerIsKeptOrTheSaveRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to make files of other users";
    }
    const fs::path users = UsersFile("score.txt", 0640);
    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "root's save\n"));
    const Owned kept = OwnedBy(users);
    EXPECT_EQ(kept.uid, kOrdinaryUser);
    EXPECT_EQ(kept.gid, kOrdinaryUser);
    EXPECT_EQ(kept.mode, 0640u);
    EXPECT_EQ(ReadAll(users), "root's save\n");

    const fs::path others = dir / "data/shared.txt";
    WriteFile(others, "another user's\n");
    ASSERT_EQ(chown(others.c_str(), 4243, 4243), 0);
    ASSERT_EQ(chmod(others.c_str(), 0666), 0);
    ::testing::internal::CaptureStderr();
    const int code =
        OrdinaryUserRun([] { return ReplaceFileAtomically("data\\shared.txt", "new\n") ? 1 : 0; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "data/shared.txt: not saved: its owner cannot be kept; left as it is\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(others), "another user's\n");
    EXPECT_EQ(OwnedBy(others).uid, 4243u);
    EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{});
}

// Extended attributes go along where the user may set them: user.* always, trusted.* for root;
// one the user may not set is no reason to refuse. One the user may not read (on a write-only
// file) cannot go along, and is not written empty either.
TEST_F(SaveAccess, ExtendedAttributesGoAlongWhereTheUserMaySetThem) {
    const fs::path file = UsersFile("score.txt", 0644);
    if (setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "the file system keeps no user attributes";
    }
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(setxattr(file.c_str(), "trusted.note", "root's", 6, 0), 0);
    }
    const auto value = [](const fs::path& path, const char* name) {
        char buffer[64];
        const ssize_t n = getxattr(path.c_str(), name, buffer, sizeof buffer);
        return n < 0 ? std::string("(none)") : std::string(buffer, static_cast<std::size_t>(n));
    };
    const fs::path write_only = UsersFile("write_only.txt", 0600);
    ASSERT_EQ(setxattr(write_only.c_str(), "user.note", "unread", 6, 0), 0);
    ASSERT_EQ(chmod(write_only.c_str(), 0200), 0);

    const int by_user = OrdinaryUserRun([] {
        return ReplaceFileAtomically("data\\score.txt", "user\n") &&
                       ReplaceFileAtomically("data\\write_only.txt", "user\n")
                   ? 0
                   : 1;
    });
    EXPECT_EQ(by_user, 0);
    EXPECT_EQ(ReadAll(file), "user\n");
    EXPECT_EQ(value(file, "user.note"), "kept");
    EXPECT_EQ(value(write_only, "user.note"), "(none)");
    if (!root) {
        return;
    }
    EXPECT_EQ(value(file, "trusted.note"), "(none)");  // the user could not set it
    ASSERT_EQ(setxattr(file.c_str(), "trusted.note", "root's", 6, 0), 0);
    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "root\n"));
    EXPECT_EQ(value(file, "user.note"), "kept");
    EXPECT_EQ(value(file, "trusted.note"), "root's");
}

// An append-only folder takes no rename and lets nothing be removed: the save is refused before
// a temporary is made. A file flagged append-only or immutable is read-only. Should the folder
// become append-only while a save is under way, the temporary it cannot remove is named.
TEST_F(SaveAccess, AnAppendOnlyFolderIsRefusedWithoutATemporary) {
    UsersFile("score.txt", 0644);
    if (geteuid() != 0 || !Flags(dir / "data") || !SetFlags(dir / "data", FS_APPEND_FL)) {
        GTEST_SKIP() << "needs root and a file system with append-only folders";
    }
    struct Case {
        const char* flagged;  // under dir
        int flag;
        std::string said;
    };
    const Case cases[] = {
        {"data", FS_APPEND_FL,
         "data/score.txt: not saved: its folder is append-only; left as it is\n"},
        {"data/score.txt", FS_APPEND_FL,
         "data/score.txt: not saved: the file is read-only; left as it is\n"},
        {"data/score.txt", FS_IMMUTABLE_FL,
         "data/score.txt: not saved: the file is read-only; left as it is\n"},
    };
    ASSERT_TRUE(SetFlags(dir / "data", 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said + " " + c.flagged);
        ASSERT_TRUE(SetFlags(dir / c.flagged, c.flag));
        ::testing::internal::CaptureStderr();
        const int code = OrdinaryUserRun(
            [] { return ReplaceFileAtomically("data\\score.txt", "new\n") ? 1 : 0; });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        ASSERT_TRUE(SetFlags(dir / c.flagged, 0));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(ReadAll(dir / "data/score.txt"), "old\n");
        EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{});
    }

    static fs::path flagged_folder;
    flagged_folder = dir / "data";
    platform::testing::OnSaveTemporaryMade(
        [](const char*) { SetFlags(flagged_folder, FS_APPEND_FL); });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ReplaceFileAtomically("data\\score.txt", "new\n"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    platform::testing::OnSaveTemporaryMade(nullptr);
    ASSERT_TRUE(SetFlags(dir / "data", 0));
    const std::vector<std::string> left = TemporariesIn(dir / "data");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(said, "data/score.txt: not saved: Operation not permitted; its temporary data/" +
                        left[0] + " could not be removed\n");
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "old\n");
}

// The longest name a folder holds.
std::size_t NameMax(const fs::path& folder) {
    const long max = pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : NAME_MAX;
}

// A name as long as the folder allows, or nearly, is saved, directly or through a link: its
// temporary's name is cut to fit. A later save removes the shortened temporaries of dead
// writers of the same file, and nothing else: not a running writer's, not those of another long
// name sharing the first bytes, not a link or a folder named like one.
TEST_F(SaveAccess, ANameNearTheLimitIsSavedAndItsDeadTemporariesRemoved) {
    const std::size_t name_max = NameMax(dir / "data");
    std::string japanese;
    while (japanese.size() + 3 <= 240) {
        japanese += "\xe3\x81\x82";  // あ, three bytes
    }
    struct Case {
        std::string name;
        bool through_link;
    };
    const Case cases[] = {
        {std::string(240, 'n'), false},
        {std::string(240, 'n'), true},
        {std::string(name_max, 'm'), false},
        {std::string(name_max - 20, 'p'), false},
        {japanese, false},
    };
    static std::string made;
    platform::testing::OnSaveTemporaryMade([](const char* temporary) { made = temporary; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.name.size()) + (c.through_link ? " through a link" : ""));
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        const std::string saved = c.through_link ? "data/config.txt" : "data/" + c.name;
        if (c.through_link) {
            fs::create_symlink(c.name, dir / saved);
        }
        made.clear();
        ASSERT_TRUE(ReplaceFileAtomically(saved, "first\n"));
        EXPECT_EQ(ReadAll(dir / "data" / c.name), "first\n");
        const std::string temporary = fs::path(made).filename().string();
        EXPECT_LE(temporary.size(), name_max) << temporary;
        EXPECT_EQ(temporary.substr(0, 11), "." + c.name.substr(0, 10));

        // Stand-ins for what dead and running writers left: the temporary's name with another
        // pid in it.
        const std::string own_pid = "-" + std::to_string(getpid()) + "-";
        const std::size_t pid_at = temporary.rfind(own_pid);
        ASSERT_NE(pid_at, std::string::npos);
        const auto with_pid = [&](pid_t pid) {
            return temporary.substr(0, pid_at) + "-" + std::to_string(pid) + "-" +
                   temporary.substr(pid_at + own_pid.size());
        };
        const pid_t dead = DeadPid();
        WriteFile(dir / "data" / with_pid(dead), "dead writer's");
        WriteFile(dir / "data" / with_pid(1), "running writer's");
        fs::create_directory(dir / "data" / with_pid(DeadPid()));
        fs::create_symlink(c.name, dir / "data" / with_pid(DeadPid()));
        // Another long name with the same first bytes, its dead writer's temporary.
        std::string other = c.name;
        other.back() = other.back() == 'x' ? 'y' : 'x';
        ASSERT_TRUE(ReplaceFileAtomically("data/" + other, "other\n"));
        const std::string other_temporary = fs::path(made).filename().string();
        const std::size_t other_pid_at = other_temporary.rfind(own_pid);
        ASSERT_NE(other_pid_at, std::string::npos);
        const std::string other_dead = other_temporary.substr(0, other_pid_at) + "-" +
                                       std::to_string(dead) + "-" +
                                       other_temporary.substr(other_pid_at + own_pid.size());
        WriteFile(dir / "data" / other_dead, "another file's dead writer's");

        ASSERT_TRUE(ReplaceFileAtomically(saved, "second\n"));
        EXPECT_EQ(ReadAll(dir / "data" / c.name), "second\n");
        EXPECT_FALSE(fs::exists(dir / "data" / with_pid(dead)));
        EXPECT_TRUE(fs::exists(dir / "data" / with_pid(1)));
        EXPECT_TRUE(fs::exists(dir / "data" / other_dead));
        EXPECT_EQ(TemporariesIn(dir / "data").size(), 4u);  // running, folder, link, other
    }
}

// A window's record is made as a temporary and renamed into place; a process that died between
// the two left it. The next window published removes those of ended processes only. A FIFO in a
// record's place never holds up a search.
TEST(WindowRegistry, EndedProcessesTemporariesGoAndAFifoIsPassedOver) {
    const fs::path runtime =
        fs::temp_directory_path() / ("fs_save_access_test_registry_" + std::to_string(getpid()));
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string restore = old_runtime ? old_runtime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const fs::path registry = platform::host::RegistryDirectory();
    ASSERT_FALSE(registry.empty());
    const std::string dead = std::to_string(DeadPid());
    const std::vector<std::string> removed = {dead + "-0.tmp", dead + "-17.tmp"};
    const std::vector<std::string> kept = {"1-0.tmp", dead + "-x.tmp", dead + ".tmp", "notes.tmp",
                                           dead + "-0.tmp.bak"};
    for (const auto& name : removed) {
        WriteFile(registry / name, "");
    }
    for (const auto& name : kept) {
        WriteFile(registry / name, "");
    }
    fs::create_directory(registry / (dead + "-1.tmp"));  // not a file: not a temporary
    EXPECT_NE(platform::host::RegistryEntry::Publish("Class", "Title"), nullptr);
    for (const auto& name : removed) {
        EXPECT_FALSE(fs::exists(registry / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(registry / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(registry / (dead + "-1.tmp")));

    // A FIFO in a record's place is passed over at once; the records beside it are still found.
    ASSERT_EQ(mkfifo((registry / "1-0.win").c_str(), 0600), 0);
    {
        games_test::FifoWatchdog watchdog(registry / "1-0.win");
        EXPECT_FALSE(platform::host::FindPublishedWindow("Other", ""));
        EXPECT_FALSE(watchdog.Rescued());
    }
    const pid_t publisher = fork();
    if (publisher == 0) {
        const auto entry = platform::host::RegistryEntry::Publish("Other", "Title");
        pause();
        _exit(entry ? 0 : 1);
    }
    bool found = false;
    for (int tries = 0; tries < 500 && !found; ++tries) {
        found = platform::host::FindPublishedWindow("Other", "Title");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(found);
    kill(publisher, SIGKILL);
    waitpid(publisher, nullptr, 0);
    if (old_runtime) {
        setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    fs::remove_all(runtime);
}

}  // namespace
