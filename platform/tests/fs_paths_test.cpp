// Game paths and the atomic replacement of record files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
using platform::GamePath;
using platform::InjectReplaceWriteFailure;
using platform::ReplaceFileAtomically;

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
        InjectReplaceWriteFailure(0);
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
    std::vector<std::string> TemporariesInData() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "data")) {
            if (e.path().filename().string().find(".tmp-") != std::string::npos) {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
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
        for (int polls = 0; polls < 100000 && TemporariesInData().empty(); ++polls) {
            std::this_thread::yield();
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return child;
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
    InjectReplaceWriteFailure(1);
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
    for (int attempt = 0; attempt < 20 && TemporariesInData().empty(); ++attempt) {
        dead = KillASaveMidWrite();
    }
    ASSERT_FALSE(TemporariesInData().empty()) << "no save was caught mid-write";
    // Temporaries of a running process and of another record are not this save's to remove.
    const std::string live = ".score.txt.tmp-1-abcdef";  // pid 1 always runs
    const std::string other = ".config.txt.tmp-" + std::to_string(dead) + "-abcdef";
    std::ofstream(dir / "data" / live) << "in progress";
    std::ofstream(dir / "data" / other) << "config";

    ASSERT_TRUE(ReplaceFileAtomically("data\\score.txt", "good\n"));
    EXPECT_EQ(ReadAll(dir / "data/score.txt"), "good\n");
    std::vector<std::string> left = TemporariesInData();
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
    for (int polls = 0; polls < 1000000 && TemporariesInData().empty(); ++polls) {
        std::this_thread::yield();
    }
    const bool caught_mid_save = !TemporariesInData().empty();
    // Every finished save renames a new file into place.
    const auto saved_file = [&] {
        struct stat st {};
        return stat((dir / "data/score.txt").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    {
        const platform::SaveHold hold(std::chrono::seconds(30));
        EXPECT_TRUE(hold.held());
        EXPECT_EQ(TemporariesInData(), std::vector<std::string>{});
        EXPECT_TRUE(ReadAll(dir / "data/score.txt") == big);
        const ino_t held_file = saved_file();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(TemporariesInData(), std::vector<std::string>{}) << "a save began under the hold";
        EXPECT_EQ(saved_file(), held_file) << "a save ended under the hold";
        stop = true;
    }
    saver.join();  // the waiting save goes on once the hold ends
    EXPECT_TRUE(caught_mid_save) << "no save was in progress when the hold began";
    EXPECT_EQ(FilesInData(), 1u);
}

// Record files are read whole up to the bound; anything that is not a readable regular file
// reads as missing, a larger one as over-size with one stderr line per path.
TEST_F(AtomicReplace, RecordFilesAreReadWholeUpToTheBound) {
    using platform::RecordRead;
    const std::size_t max = platform::kRecordFileMaxBytes;
    std::ofstream(dir / "data/empty.txt").flush();
    std::ofstream(dir / "data/small.txt") << "a,1\n";
    std::ofstream(dir / "data/at.txt", std::ios::binary) << std::string(max, '\n');
    std::ofstream(dir / "data/over.txt", std::ios::binary) << std::string(max + 1, '\n');
    fs::create_directories(dir / "data/folder");
    ASSERT_EQ(mkfifo((dir / "data/fifo").c_str(), 0644), 0);  // would block a plain open
    struct Case {
        const char* path;
        RecordRead result;
        std::size_t size;
    };
    const Case cases[] = {
        {"data\\missing.txt", RecordRead::kMissing, 0},
        {"data\\folder", RecordRead::kUnreadable, 0},
        {"data\\fifo", RecordRead::kUnreadable, 0},
        {"", RecordRead::kMissing, 0},
        {"data\\empty.txt", RecordRead::kRead, 0},
        {"data\\small.txt", RecordRead::kRead, 4},
        {"data\\at.txt", RecordRead::kRead, max},
        {"data\\over.txt", RecordRead::kTooLarge, 0},
    };
    for (const Case& c : cases) {
        std::string contents = "stale";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ReadRecordFile(c.path, &contents), c.result) << c.path;
        EXPECT_EQ(platform::ReadRecordFile(c.path, &contents), c.result) << c.path;
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(contents.size(), c.size) << c.path;
        if (c.result == RecordRead::kTooLarge) {
            EXPECT_EQ(printed, "data/over.txt: over 1048576 bytes, not read\n");  // once
        } else {
            EXPECT_EQ(printed, "") << c.path;
        }
    }
}

// The one reader of data files holds each caller to its own bound, in bytes or in a string, and
// takes nothing but a regular file.
TEST_F(AtomicReplace, DataFilesAreReadWholeWithinTheCallersBound) {
    using platform::FileRead;
    std::ofstream(dir / "data/ten.bin", std::ios::binary) << std::string(10, '\0');
    struct Case {
        const char* path;
        std::size_t max_bytes;
        FileRead result;
        std::size_t size;
    };
    const Case cases[] = {
        {"data\\ten.bin", 10, FileRead::kRead, 10},
        {"data\\ten.bin", 9, FileRead::kTooLarge, 0},
        {"data\\ten.bin", 0, FileRead::kTooLarge, 0},
        {"/dev/zero", 1 << 20, FileRead::kUnreadable, 0},  // endless: no regular file
        {"/dev/null", 1 << 20, FileRead::kUnreadable, 0},
        {"data", 1 << 20, FileRead::kUnreadable, 0},
        {"data\\ten.bin\\x", 1 << 20, FileRead::kMissing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.max_bytes));
        std::vector<std::uint8_t> bytes{1, 2};
        std::string text = "stale";
        EXPECT_EQ(platform::ReadDataFile(c.path, c.max_bytes, &bytes), c.result);
        EXPECT_EQ(platform::ReadDataFile(c.path, c.max_bytes, &text), c.result);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(text.size(), c.size);
    }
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

TEST_F(AtomicReplace, MissingDirectoryFails) {
    EXPECT_FALSE(ReplaceFileAtomically("nowhere\\score.txt", "x"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

}  // namespace
