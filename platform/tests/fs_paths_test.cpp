// Game paths, the one reader of data files, the atomic replacement of record files and the
// lines that say a failed load or save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fifo_watchdog.h"
#include "ordinary_user.h"
#include "platform/fs.h"
#include "platform_testing/save_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::FileRead;
using platform::GamePath;
using platform::ReplaceFileAtomically;
using platform::testing::FailNthSaveWrite;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GamePaths, BackslashesBecomeSlashesUnderTheWorkingDirectory) {
    struct Case {
        const char* game;
        const char* expected;
    };
    const Case cases[] = {
        {"data\\score.txt", "data/score.txt"},
        {"StageData\\stage01.dat", "StageData/stage01.dat"},
        {"map\\stage10.txt", "map/stage10.txt"},
        {"Data/Back/game.bmp", "Data/Back/game.bmp"},
        {"custom.ini", "custom.ini"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GamePath(c.game), c.expected) << c.game;
    }
}

class AtomicReplace : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fs_paths_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::current_path(dir);
    }
    void TearDown() override {
        FailNthSaveWrite(0);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }
    // Only the file itself remains: no temporary left behind.
    std::size_t FilesInData() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "data")) {
            ++n;
        }
        return n;
    }
    // A child process saving score.txt over and over, killed with SIGKILL as soon as one of its
    // temporaries is seen; returns the dead child's pid.
    pid_t KillASaveMidWrite() {
        const pid_t child = fork();
        if (child == 0) {
            const std::string big(4 << 20, 'k');
            for (;;) {
                ReplaceFileAtomically("data\\score.txt", big);
            }
        }
        for (int polls = 0; polls < 100000 && TemporariesIn(dir / "data").empty(); ++polls) {
            std::this_thread::yield();
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return child;
    }
    // Names of the temporaries left in a folder.
    static std::vector<std::string> TemporariesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().find(".tmp-") != std::string::npos) {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
    }
    static mode_t ModeOf(const fs::path& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    fs::path dir;
};

TEST_F(AtomicReplace, WritesAndReplacesThroughAGamePath) {
    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "first\n"));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "first\n");
    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", std::string(100000, 'x')));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), std::string(100000, 'x'));
    EXPECT_EQ(FilesInData(), 1u);
}

TEST_F(AtomicReplace, FailedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "old record\n"));
    FailNthSaveWrite(1);
    EXPECT_FALSE(ReplaceFileAtomically("data\\score.txt", "new record that never lands\n"));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "old record\n");
    EXPECT_EQ(FilesInData(), 1u);
    // The failure was one-off: the next replacement works.
    EXPECT_TRUE(ReplaceFileAtomically("data\\score.txt", "new\n"));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "new\n");
}

TEST_F(AtomicReplace, FailedRenameRemovesTheTemporary) {
    fs::create_directories(dir / "data/taken");  // a directory where the file should go
    EXPECT_FALSE(ReplaceFileAtomically("data\\taken", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "data/taken"));
    EXPECT_EQ(FilesInData(), 1u);
}

TEST_F(AtomicReplace, SaveAfterKilledSavesLeavesNoTemporaryBehind) {
    pid_t dead = 0;
    for (int attempt = 0; attempt < 20 && TemporariesIn(dir / "data").empty(); ++attempt) {
        dead = KillASaveMidWrite();
    }
    ASSERT_FALSE(TemporariesIn(dir / "data").empty()) << "no save was caught mid-write";
    // Temporaries of a running process and of another record are not this save's to remove.
    const std::string live = ".score.txt.tmp-1-abcdef";  // pid 1 always runs
    const std::string other = ".config.txt.tmp-" + std::to_string(dead) + "-abcdef";
    std::ofstream(dir / "data" / live) << "in progress";
    std::ofstream(dir / "data" / other) << "config";

    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "good\n"));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "good\n");
    std::vector<std::string> left = TemporariesIn(dir / "data");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{other, live}));
}

// A process ending at once (its display lost) first holds off saves: the one in progress on
// another thread lands whole, and no other begins while the hold lasts.
TEST_F(AtomicReplace, SaveHoldLetsTheSaveInProgressFinishAndStartsNoOther) {
    const std::string big(4 << 20, 'h');
    std::atomic<bool> stop{false};
    std::thread saver([&] {
        while (!stop) {
            ReplaceFileAtomically("data\\score.txt", big);
        }
    });
    for (int polls = 0; polls < 1000000 && TemporariesIn(dir / "data").empty(); ++polls) {
        std::this_thread::yield();
    }
    const bool caught_mid_save = !TemporariesIn(dir / "data").empty();
    // Every finished save renames a new file into place.
    const auto saved_file = [&] {
        struct stat st {};
        return stat((dir / "data/score.txt").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    {
        const platform::SaveHold hold(std::chrono::seconds(30));
        EXPECT_TRUE(hold.held());
        EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{});
        EXPECT_TRUE(ReadAll(dir / "data/score.txt") == big);
        const ino_t held_file = saved_file();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(TemporariesIn(dir / "data"), std::vector<std::string>{})
            << "a save began under the hold";
        EXPECT_EQ(saved_file(), held_file) << "a save ended under the hold";
        stop = true;
    }
    saver.join();  // the waiting save goes on once the hold ends
    EXPECT_TRUE(caught_mid_save) << "no save was in progress when the hold began";
    EXPECT_EQ(FilesInData(), 1u);
}

// Record files are read whole up to the bound; anything that is not a readable regular file
// reads as missing, and every failure but a missing file is said once, with its reason.
TEST_F(AtomicReplace, RecordFilesAreReadWholeUpToTheBound) {
    const std::size_t max = platform::kRecordFileMaxBytes;
    std::ofstream(dir / "data/empty.txt").flush();
    std::ofstream(dir / "data/small.txt") << "a,1\n";
    std::ofstream(dir / "data/at.txt", std::ios::binary) << std::string(max, '\n');
    std::ofstream(dir / "data/over.txt", std::ios::binary) << std::string(max + 1, '\n');
    fs::create_directories(dir / "data/folder");
    ASSERT_EQ(mkfifo((dir / "data/fifo").c_str(), 0644), 0);  // would block a plain open
    struct Case {
        const char* path;
        FileRead::Outcome outcome;
        std::size_t size;
        std::string said;
    };
    const Case cases[] = {
        {"data\\missing.txt", FileRead::kMissing, 0, ""},
        {"data\\missing.txt\\x", FileRead::kMissing, 0, ""},
        {"", FileRead::kMissing, 0, ""},
        {"data\\folder", FileRead::kUnreadable, 0, "data/folder: not loaded: not a regular file\n"},
        {"data\\fifo", FileRead::kUnreadable, 0, "data/fifo: not loaded: not a regular file\n"},
        {"data\\empty.txt", FileRead::kRead, 0, ""},
        {"data\\small.txt", FileRead::kRead, 4, ""},
        {"data\\at.txt", FileRead::kRead, max, ""},
        {"data\\over.txt", FileRead::kTooLarge, 0,
         "data/over.txt: not loaded: over 1048576 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string contents = "stale";
        ::testing::internal::CaptureStderr();
        games_test::FifoWatchdog watchdog(dir / "data/fifo");
        EXPECT_EQ(platform::ReadRecordFile(c.path, &contents).outcome, c.outcome);
        EXPECT_EQ(platform::ReadRecordFile(c.path, &contents).outcome, c.outcome);
        EXPECT_FALSE(watchdog.Rescued()) << "the open waited for a writer";
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);  // once
        EXPECT_EQ(contents.size(), c.size);
    }
}

// The one reader of data files holds each caller to its own bound, in bytes or in a string,
// takes nothing but a regular file, and says why it did not read one: the system's words where
// the system refused, else its own.
TEST_F(AtomicReplace, DataFilesAreReadWholeWithinTheCallersBound) {
    std::ofstream(dir / "data/ten.bin", std::ios::binary) << std::string(10, '\0');
    std::ofstream(dir / "data/locked.bin") << "x";
    ASSERT_EQ(chmod((dir / "data/locked.bin").c_str(), 0), 0);
    ASSERT_EQ(mkfifo((dir / "data/fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::size_t max_bytes;
        FileRead::Outcome outcome;
        std::size_t size;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"data\\ten.bin", 10, FileRead::kRead, 10, ""},
        {"data\\ten.bin", 9, FileRead::kTooLarge, 0, "over 9 bytes"},
        {"data\\ten.bin", 0, FileRead::kTooLarge, 0, "over 0 bytes"},
        {"/dev/zero", 1 << 20, FileRead::kUnreadable, 0, "not a regular file"},  // endless
        {"/dev/null", 1 << 20, FileRead::kUnreadable, 0, "not a regular file"},
        {"data", 1 << 20, FileRead::kUnreadable, 0, "not a regular file"},
        {"data\\fifo", 1 << 20, FileRead::kUnreadable, 0, "not a regular file"},
        {"data\\gone.bin", 1 << 20, FileRead::kMissing, 0, "No such file or directory"},
        {"data\\ten.bin\\x", 1 << 20, FileRead::kMissing, 0, "Not a directory"},
        {std::string(5000, 'n'), 1 << 20, FileRead::kUnreadable, 0, "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40) + " within " + std::to_string(c.max_bytes));
        std::vector<std::uint8_t> bytes{1, 2};
        std::string text = "stale";
        games_test::FifoWatchdog watchdog(dir / "data/fifo");
        const FileRead as_bytes = platform::ReadDataFile(c.path, c.max_bytes, &bytes);
        const FileRead as_text = platform::ReadDataFile(c.path, c.max_bytes, &text);
        EXPECT_FALSE(watchdog.Rescued()) << "the open waited for a writer";
        EXPECT_EQ(as_bytes.outcome, c.outcome);
        EXPECT_EQ(as_text.outcome, c.outcome);
        EXPECT_EQ(as_bytes.why, c.why);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(text.size(), c.size);
    }
    // A file its reader may not read: the system's words.
    const int refused = games_test::OrdinaryUserRun([] {
        std::string text;
        const FileRead read = platform::ReadDataFile("data\\locked.bin", 100, &text);
        return read.outcome == FileRead::kUnreadable && read.why == "Permission denied" ? 0 : 1;
    });
    EXPECT_EQ(refused, 0);
}

TEST_F(AtomicReplace, RecordFilesOverTheBoundAreNeitherReplacedNorWritten) {
    const std::size_t max = platform::kRecordFileMaxBytes;
    const std::string over(max + 1, 'o');
    std::ofstream(dir / "data/over.txt", std::ios::binary) << over;
    EXPECT_FALSE(platform::ReplaceRecordFile("data\\over.txt", "new\n"));
    EXPECT_TRUE(ReadAll(dir / "data/over.txt") == over);
    EXPECT_FALSE(platform::ReplaceRecordFile("data\\score.txt", over));
    EXPECT_FALSE(fs::exists(dir / "data/score.txt"));
    EXPECT_TRUE(platform::ReplaceRecordFile("data\\score.txt", std::string(max, 'x')));
    EXPECT_EQ(fs::file_size(dir / "data/score.txt"), max);
    EXPECT_EQ(FilesInData(), 2u);
}

// The replacement keeps the old file's mode, made readable and writable by its owner: a file
// saved while unreadable would read as missing at every later start and lose every later save.
TEST_F(AtomicReplace, TheReplacementIsReadableAndWritableByItsOwner) {
    struct Case {
        mode_t before;  // 0 with no file there
        mode_t after;
    };
    const Case cases[] = {{0, 0644}, {0200, 0600}, {0620, 0620}, {0640, 0640}, {0755, 0755}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.before));
        fs::remove(dir / "data/score.txt");
        if (c.before != 0) {
            std::ofstream(dir / "data/score.txt") << "old\n";
            ASSERT_EQ(chmod((dir / "data/score.txt").c_str(), c.before), 0);
        }
        ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "new\n"));
        EXPECT_EQ(ModeOf(dir / "data/score.txt"), c.after);
    }
}

// A file the user protected is left as it is, as a plain write to it would be refused: one no
// one may write (no write permission, whoever runs the game, root too), reached directly or
// through a link, and one the running user may not write (root's, in the user's own folder).
TEST_F(AtomicReplace, AFileTheUserMayNotWriteIsKept) {
    struct Case {
        const char* name;
        mode_t mode;
        const char* link;  // saved through this link to the file, when given
    };
    const Case cases[] = {
        {"r-r-r.txt", 0444, nullptr},
        {"r.txt", 0400, nullptr},
        {"none.txt", 0, nullptr},
        {"linked.txt", 0444, "link.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "data" / c.name;
        std::ofstream(file) << "protected\n";
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        const std::string saved = std::string("data/") + (c.link ? c.link : c.name);
        if (c.link != nullptr) {
            fs::create_symlink(c.name, dir / saved);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(ReplaceFileAtomically(saved, "new\n"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  saved + ": not saved: the file is read-only; left as it is\n");
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(ReadAll(file), "protected\n");
    }
    EXPECT_TRUE(TemporariesIn(dir / "data").empty());

    // Root's file, 0644, in the ordinary user's folder: the user could rename over it, but may
    // not write it.
    if (geteuid() != 0) {
        return;  // a user's own file in their own folder is theirs to write
    }
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir / "data"));
    std::ofstream(dir / "data/config.txt") << "root's settings\n";
    ::testing::internal::CaptureStderr();
    const int kept = games_test::OrdinaryUserRun(
        [] { return platform::ReplaceRecordFile("data\\config.txt", "new\n") ? 1 : 0; });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(said, "data/config.txt: not saved: the file is read-only; left as it is\n");
    EXPECT_EQ(ReadAll(dir / "data/config.txt"), "root's settings\n");
    EXPECT_EQ(ModeOf(dir / "data/config.txt"), 0644u);
}

// A record that is a symbolic link is saved through it: the link stays, the file it leads to
// (through a chain of links, each relative to its own folder) gets the contents, and no
// temporary is left in either folder.
TEST_F(AtomicReplace, ALinkedFileIsSavedThroughItsLink) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link (under dir) -> target
        const char* target;                                      // what the save writes
        bool target_there;
    };
    const std::string absolute = (dir / "elsewhere/real.txt").string();
    const Case cases[] = {
        {"relative", {{"data/score.txt", "../elsewhere/real.txt"}}, "elsewhere/real.txt", true},
        {"absolute", {{"data/score.txt", absolute}}, "elsewhere/real.txt", true},
        {"chain",
         {{"data/score.txt", "hop"},
          {"data/hop", "../elsewhere/deeper/next"},
          {"elsewhere/deeper/next", "../real.txt"}},
         "elsewhere/real.txt",
         true},
        {"dangling", {{"data/score.txt", "../elsewhere/new.txt"}}, "elsewhere/new.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "data");
        fs::remove_all(dir / "elsewhere");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "elsewhere/deeper");
        std::ofstream(dir / "elsewhere/real.txt") << "old\n";
        ASSERT_EQ(chmod((dir / "elsewhere/real.txt").c_str(), 0640), 0);
        for (const auto& [link, target] : c.links) {
            fs::create_symlink(target, dir / link);
        }
        ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "new\n"));
        for (const auto& [link, target] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
            EXPECT_EQ(fs::read_symlink(dir / link).string(), target) << link;
        }
        EXPECT_EQ(ReadAll(dir / c.target), "new\n");
        EXPECT_EQ(ModeOf(dir / c.target), c.target_there ? 0640u : 0644u);
        EXPECT_TRUE(TemporariesIn(dir / "data").empty());
        EXPECT_TRUE(TemporariesIn(dir / "elsewhere").empty());
        // The record reader sees the new contents through the link too.
        std::string read;
        EXPECT_TRUE(platform::ReadRecordFile("data\\score.txt", &read).ok());
        EXPECT_EQ(read, "new\n");
    }
}

// Every save that fails says so in one line on stderr naming the file and why, once; the old
// file stays as it was.
TEST_F(AtomicReplace, AFailedSaveIsSaidInOneLine) {
    const std::string over(platform::kRecordFileMaxBytes + 1, 'o');
    std::ofstream(dir / "data/over.txt", std::ios::binary) << over;
    std::ofstream(dir / "data/score.txt") << "old\n";
    std::ofstream(dir / "data/record.txt") << "old\n";
    fs::create_symlink("loop.txt", dir / "data/loop.txt");
    struct Case {
        const char* path;
        int fail_write;  // FailNthSaveWrite
        bool record;     // through ReplaceRecordFile
        std::string contents;
        std::string said;
    };
    const Case cases[] = {
        {"data\\score.txt", 1, false, "new\n", "data/score.txt: not saved: Input/output error\n"},
        {"nowhere\\score.txt", 0, false, "new\n",
         "nowhere/score.txt: not saved: No such file or directory\n"},
        {"data\\loop.txt", 0, false, "new\n",
         "data/loop.txt: not saved: Too many levels of symbolic links\n"},
        {"data\\over.txt", 0, true, "new\n",
         "data/over.txt: not saved: the file there is over 1048576 bytes; left as it is\n"},
        {"data\\score.txt", 0, true, over,
         "data/score.txt: not saved: the new contents are over 1048576 bytes\n"},
        {"data\\record.txt", 1, true, "new\n", "data/record.txt: not saved: Input/output error\n"},
        {"data\\record.txt", 1, true, "new\n", ""},  // said before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        FailNthSaveWrite(c.fail_write);
        ::testing::internal::CaptureStderr();
        const bool saved = c.record ? platform::ReplaceRecordFile(c.path, c.contents)
                                    : ReplaceFileAtomically(c.path, c.contents);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        FailNthSaveWrite(0);
        EXPECT_FALSE(saved);
        EXPECT_EQ(printed, c.said);
    }
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "old\n");
    EXPECT_EQ(ReadAll(dir / "data/record.txt"), "old\n");
    EXPECT_TRUE(ReadAll(dir / "data/over.txt") == over);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_TRUE(TemporariesIn(dir / "data").empty());
}

// An ordinary user's saves: a record there that they cannot read (root's, mode 000) reads as
// missing and is refused, never replaced by a file that would lose what it holds, each said
// with the system's reason; a folder they cannot write says so.
TEST_F(AtomicReplace, AnOrdinaryUsersUnreadableOrUnwritableRecordIsKept) {
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir));
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir / "data"));
    std::ofstream(dir / "data/score.txt") << "root's record\n";
    ASSERT_TRUE(games_test::MakeUnreadable(dir / "data/score.txt"));
    ::testing::internal::CaptureStderr();
    const int refused = games_test::OrdinaryUserRun([] {
        std::string read;
        if (platform::ReadRecordFile("data\\score.txt", &read).outcome != FileRead::kUnreadable) {
            return 1;
        }
        return platform::ReplaceRecordFile("data\\score.txt", "new\n") ? 2 : 0;
    });
    const std::string said_refused = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(chmod((dir / "data/score.txt").c_str(), 0644), 0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "root's record\n");
    EXPECT_EQ(said_refused,
              "data/score.txt: not loaded: Permission denied\n"
              "data/score.txt: not saved: the file there cannot be read (Permission denied); "
              "left as it is\n");
    EXPECT_TRUE(TemporariesIn(dir / "data").empty());

    ASSERT_EQ(chmod((dir / "data").c_str(), 0555), 0);
    ::testing::internal::CaptureStderr();
    const int read_only = games_test::OrdinaryUserRun(
        [] { return platform::ReplaceRecordFile("data\\new.txt", "new\n") ? 1 : 0; });
    const std::string said_read_only = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(chmod((dir / "data").c_str(), 0755), 0);
    EXPECT_EQ(read_only, 0);
    EXPECT_EQ(said_read_only, "data/new.txt: not saved: Permission denied\n");
    EXPECT_FALSE(fs::exists(dir / "data/new.txt"));
}

// A failed load or save names the file as the game does, with '/', from the program's folder
// when the game built the path on it; the same line for the same file is said once.
TEST_F(AtomicReplace, TheLineNamesTheFileAsTheGameDoesAndIsSaidOnce) {
    fs::create_directories(dir / "second");
    struct Case {
        std::function<void()> report;
        std::string said;
    };
    const std::string inside = (dir / "data/b.txt").string();
    const Case cases[] = {
        {[] { platform::ReportNotLoaded("data\\a.txt", "why"); }, "data/a.txt: not loaded: why\n"},
        {[] { platform::ReportNotLoaded("data/a.txt", "why"); }, ""},
        {[] { platform::ReportNotLoaded("./data/a.txt", "why"); }, ""},
        {[] { platform::ReportNotLoaded("data\\a.txt", "another reason"); },
         "data/a.txt: not loaded: another reason\n"},
        {[] { platform::ReportNotSaved("data\\a.txt", "why"); }, "data/a.txt: not saved: why\n"},
        {[&] { platform::ReportNotLoaded(inside, "why"); }, "data/b.txt: not loaded: why\n"},
        {[] { platform::ReportNotLoaded("/elsewhere/c.txt", "why"); },
         "/elsewhere/c.txt: not loaded: why\n"},
        // The same name in another folder is another file.
        {[&] {
             fs::current_path(dir / "second");
             platform::ReportNotLoaded("data\\a.txt", "why");
             fs::current_path(dir);
         },
         "data/a.txt: not loaded: why\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ::testing::internal::CaptureStderr();
        c.report();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    }
}

// A game's folder is used as the system names it, whatever it holds. In a folder named "a\b",
// alone or beside its twin "a/b", a path the game builds on the working directory reaches the
// folder's own files and is named from there; only what the game wrote has its backslashes
// turned, as is a path that merely starts with the same bytes.
TEST_F(AtomicReplace, AFolderWhoseNameHoldsABackslashKeepsItsFiles) {
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "beside its twin" : "alone");
        const std::string name = twin ? "twinned" : "alone";
        const fs::path game = dir / "a\\b" / name;
        const fs::path twin_game = dir / "a" / "b" / name;
        fs::create_directories(game);
        if (twin) {
            fs::create_directories(twin_game);
            std::ofstream(twin_game / "custom.ini") << "the twin's\n";
        }
        fs::current_path(game);
        const std::string here = game.string();
        const std::pair<std::string, std::string> names[] = {
            {here + "/custom.ini", "custom.ini"},
            {here + "\\data\\score.txt", "data/score.txt"},
            {here, "."},
            {"data\\score.txt", "data/score.txt"},
            {here + "2\\x", (dir / "a/b" / (name + "2/x")).string()},
            {(dir / "a\\b\\x").string(), (dir / "a/b/x").string()},
        };
        for (const auto& [named, opened] : names) {
            EXPECT_EQ(GamePath(named), opened) << named;
        }

        std::string read;
        EXPECT_EQ(platform::ReadRecordFile(here + "/custom.ini", &read).outcome,
                  FileRead::kMissing);
        ASSERT_TRUE(platform::ReplaceRecordFile(here + "/custom.ini", "ours\n"));
        EXPECT_EQ(ReadAll(game / "custom.ini"), "ours\n");
        EXPECT_TRUE(platform::ReadRecordFile(here + "/custom.ini", &read).ok());
        EXPECT_EQ(read, "ours\n");
        EXPECT_EQ(twin ? ReadAll(twin_game / "custom.ini") : "", twin ? "the twin's\n" : "");
        EXPECT_EQ(fs::exists(dir / "a"), twin);

        ASSERT_EQ(chmod((game / "custom.ini").c_str(), 0444), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::ReplaceRecordFile(here + "/custom.ini", "new\n"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "custom.ini: not saved: the file is read-only; left as it is\n");
        EXPECT_EQ(ReadAll(game / "custom.ini"), "ours\n");
        fs::current_path(dir);
    }
}

// A folder deeper than the system's limit on a whole path: a path the game builds on it is opened
// from the folder itself, so the game's files load and save there as anywhere.
TEST_F(AtomicReplace, AFolderPastThePathLimitKeepsItsFiles) {
    const std::string name(200, 'd');
    int depth = 0;
    while (fs::current_path().string().size() <= PATH_MAX) {
        ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        ASSERT_EQ(chdir(name.c_str()), 0);
        ++depth;
    }
    const std::string here = fs::current_path().string();
    EXPECT_EQ(GamePath(here + "/custom.ini"), "custom.ini");

    ::testing::internal::CaptureStderr();
    std::string read;
    EXPECT_EQ(platform::ReadRecordFile(here + "/custom.ini", &read).outcome, FileRead::kMissing);
    EXPECT_TRUE(platform::ReplaceRecordFile(here + "/custom.ini", "ours\n"));
    EXPECT_TRUE(platform::ReadRecordFile(here + "/custom.ini", &read).ok());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read, "ours\n");

    EXPECT_EQ(unlink("custom.ini"), 0);
    for (; depth > 0; --depth) {  // remove_all cannot reach past the limit
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(name.c_str()), 0);
    }
}

// A record file whose read failed for another reason than its absence read as missing, so what
// the game saves was made without it: no save replaces it, even once it is mended, until it is
// read again. The file is the one the save would replace, however it is named. One that was
// missing at its read and is there at the save is replaced, as on any first run.
TEST_F(AtomicReplace, ARecordNotReadAtItsLoadIsKeptUntilReadAgain) {
    const std::string over(platform::kRecordFileMaxBytes + 1, 'o');
    struct Case {
        const char* file;              // under data/
        const char* load;              // the game's path for the load
        std::string save;              // and for the save
        std::function<void()> set_up;  // the file as the load finds it
        std::string said;              // by the save, once the file is mended
    };
    const Case cases[] = {
        {"over.txt", "data\\over.txt", "data\\over.txt",
         [&] { std::ofstream(dir / "data/over.txt") << over; },
         "data/over.txt: not saved: the file could not be read when the game loaded it (over "
         "1048576 bytes); left as it is\n"},
        {"folder.txt", "data\\folder.txt", "data\\folder.txt",
         [&] { fs::create_directory(dir / "data/folder.txt"); },
         "data/folder.txt: not saved: the file could not be read when the game loaded it (not a "
         "regular file); left as it is\n"},
        {"linked.txt", "data\\link.txt", (dir / "data/./linked.txt").string(),
         [&] {
             std::ofstream(dir / "data/linked.txt") << over;
             fs::create_symlink("linked.txt", dir / "data/link.txt");
         },
         "data/linked.txt: not saved: the file could not be read when the game loaded it (over "
         "1048576 bytes); left as it is\n"},
        {"appeared.txt", "data\\appeared.txt", "data\\appeared.txt", [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir / "data" / c.file;
        c.set_up();
        std::string read;
        ::testing::internal::CaptureStderr();
        EXPECT_NE(platform::ReadRecordFile(c.load, &read).outcome, FileRead::kRead);
        ::testing::internal::GetCapturedStderr();
        fs::remove_all(file);
        std::ofstream(file) << "mended\n";
        ::testing::internal::CaptureStderr();
        const bool saved = platform::ReplaceRecordFile(c.save, "this run's\n");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(saved, c.said.empty());
        EXPECT_EQ(ReadAll(file), saved ? "this run's\n" : "mended\n");
        // Read again, its contents are the game's: the next save replaces it.
        EXPECT_TRUE(platform::ReadRecordFile(c.load, &read).ok());
        EXPECT_TRUE(platform::ReplaceRecordFile(c.save, read + "this run's\n"));
        EXPECT_EQ(ReadAll(file), read + "this run's\n");
    }
    EXPECT_TRUE(TemporariesIn(dir / "data").empty());
}

// The log is opened under the rules of a save: without waiting, only over a regular file, never
// over a read-only one, and emptied only once it passed. Anything else is said once and left as
// it is.
TEST_F(AtomicReplace, TheLogOpensOnlyOverARegularFileItMayWrite) {
    std::ofstream(dir / "data/old.log") << "old lines\n";
    std::ofstream(dir / "data/read_only.log") << "kept\n";
    ASSERT_EQ(chmod((dir / "data/read_only.log").c_str(), 0444), 0);
    ASSERT_EQ(mkfifo((dir / "data/fifo.log").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir / "data/read_fifo.log").c_str(), 0644), 0);
    const int fifo_reader = open((dir / "data/read_fifo.log").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo_reader, 0);
    fs::create_directory(dir / "data/folder.log");
    fs::create_symlink("/dev/null", dir / "data/device.log");
    fs::create_symlink("made.log", dir / "data/link.log");
    struct Case {
        const char* path;
        const char* file;  // what the log's lines reach, when it opens
        std::string said;
    };
    const Case cases[] = {
        {"data\\old.log", "data/old.log", ""},
        {"data\\new.log", "data/new.log", ""},
        {"data\\link.log", "data/made.log", ""},
        {"data\\fifo.log", nullptr, "data/fifo.log: not saved: not a regular file\n"},
        {"data\\read_fifo.log", nullptr, "data/read_fifo.log: not saved: not a regular file\n"},
        {"data\\folder.log", nullptr, "data/folder.log: not saved: not a regular file\n"},
        {"data\\device.log", nullptr, "data/device.log: not saved: not a regular file\n"},
        {"data\\read_only.log", nullptr,
         "data/read_only.log: not saved: the file is read-only; left as it is\n"},
        {"nowhere\\x.log", nullptr, "nowhere/x.log: not saved: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (int time = 0; time < 2; ++time) {
            games_test::FifoWatchdog watchdog(dir / "data/fifo.log");
            ::testing::internal::CaptureStderr();
            std::FILE* log = platform::OpenLogFile(c.path);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), time == 0 ? c.said : "");
            EXPECT_FALSE(watchdog.Rescued()) << "the open waited for a reader";
            EXPECT_EQ(log != nullptr, c.file != nullptr);
            if (log != nullptr) {
                std::fputs("line\n", log);
                std::fclose(log);
                EXPECT_EQ(ReadAll(dir / c.file), "line\n");
            }
        }
    }
    close(fifo_reader);
    ASSERT_EQ(chmod((dir / "data/read_only.log").c_str(), 0644), 0);
    EXPECT_EQ(ReadAll(dir / "data/read_only.log"), "kept\n");
    EXPECT_TRUE(fs::is_directory(dir / "data/folder.log"));

    // Root's log in the ordinary user's folder: theirs to rename over, not to write.
    if (geteuid() != 0) {
        return;
    }
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir / "data"));
    std::ofstream(dir / "data/root.log") << "root's lines\n";
    ::testing::internal::CaptureStderr();
    const int kept = games_test::OrdinaryUserRun(
        [] { return platform::OpenLogFile("data\\root.log") != nullptr ? 1 : 0; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "data/root.log: not saved: the file is read-only; left as it is\n");
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(ReadAll(dir / "data/root.log"), "root's lines\n");
}

}  // namespace
