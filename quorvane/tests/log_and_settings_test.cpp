// custom.ini defaults and writes, and Log.txt's CP932 lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fifo_watchdog.h"
#include "log_writer.h"
#include "platform/fs.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/message_box.h"
#include "platform_testing/save_faults.h"
#include "protected_records.h"
#include "score_file.h"
#include "settings_file.h"
#include "temp_dir.h"

namespace quorvane {
namespace {

using testing::InTempDir;

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

class Settings : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        SetStartupDirectory(Dir().string());
    }
};

// A file that cannot be read (a folder in its place) gives the defaults as a missing one does,
// is said once (the file is read once for all its keys), and is left as it is.
TEST_F(Settings, MissingOrUnreadableFileGivesEveryDefault) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "custom.ini a folder" : "no custom.ini");
        if (folder) {
            std::filesystem::create_directory("custom.ini");
        }
        ::testing::internal::CaptureStderr();
        const LaunchSettings s = ReadSettingsFile();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  folder ? "custom.ini: not loaded: not a regular file\n" : "");
        const int ints[] = {s.USE_JOYPAD, s.LOG,          s.READ_SOUND,    s.USE_3DSOUND,
                            s.NETWORK,    s.UPDATA_LOCAL, s.UPDATA_SERVER, s.CHOSE_FTP,
                            s.WINDOWMODE, s.NETSTATE,     s.SLIDER_BGM,    s.SLIDER_SE,
                            s.MAXPLAYER,  s.PORT};
        const int expected[] = {1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 80, 80, 10, 0};
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            EXPECT_EQ(ints[i], expected[i]) << "field " << i;
        }
        EXPECT_STREQ(s.NAME, "def_name");
        EXPECT_STREQ(s.HOST_NAME, "My Host");
        EXPECT_STREQ(s.FTP_NAME, "");
        EXPECT_STREQ(s.FTP_USER, "kevo");
        EXPECT_STREQ(s.FTP_PASS, "bexa");
        EXPECT_STREQ(s.IPADDRESS1, "0.0.0.0");
    }
    EXPECT_FALSE(WriteSettingsFile(ReadSettingsFile()));
    EXPECT_TRUE(std::filesystem::is_directory("custom.ini"));
}

TEST_F(Settings, ReadsTheFileAndWritesOnlyLogAndWindowMode) {
    WriteFile("custom.ini", "[dialog]\r\nLOG=1\r\nWINDOWMODE=1\r\nNAME=" + std::string(70, 'n') +
                                "\r\nIPADDRESS1=192.168.100.200.7\r\nSLIDER_BGM=30\r\n");
    LaunchSettings s = ReadSettingsFile();
    EXPECT_EQ(s.LOG, 1);
    EXPECT_EQ(s.WINDOWMODE, 1);
    EXPECT_EQ(s.SLIDER_BGM, 30);
    EXPECT_EQ(std::strlen(s.NAME), 49u);
    EXPECT_STREQ(s.IPADDRESS1, "192.168.100.200.7");
    s.LOG = 0;
    s.WINDOWMODE = 0;
    s.SLIDER_BGM = 0;
    ASSERT_TRUE(WriteSettingsFile(s));
    EXPECT_EQ(ReadFile("custom.ini"),
              "[dialog]\r\nLOG=0\r\nWINDOWMODE=0\r\nNAME=" + std::string(70, 'n') +
                  "\r\nIPADDRESS1=192.168.100.200.7\r\nSLIDER_BGM=30\r\n");
}

// LOG and WINDOWMODE are one replace: a save killed or failing part way leaves the old file
// whole, never the new LOG beside the old WINDOWMODE; a failure is said on stderr.
TEST_F(Settings, LogAndWindowModeAreSavedTogetherOrNotAtAll) {
    const std::string before = "[dialog]\r\nLOG=1\r\nWINDOWMODE=1\r\nSLIDER_BGM=30\r\n";
    const std::string after = "[dialog]\r\nLOG=0\r\nWINDOWMODE=0\r\nSLIDER_BGM=30\r\n";
    for (const int nth : {1, 2}) {
        SCOPED_TRACE("write " + std::to_string(nth) + " fails");
        WriteFile("custom.ini", before);
        LaunchSettings s = ReadSettingsFile();
        s.LOG = 0;
        s.WINDOWMODE = 0;
        platform::testing::FailNthSaveWrite(nth);
        ::testing::internal::CaptureStderr();
        const bool saved = WriteSettingsFile(s);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        platform::testing::FailNthSaveWrite(0);
        EXPECT_EQ(saved, nth != 1);
        EXPECT_EQ(ReadFile("custom.ini"), nth == 1 ? before : after);
        EXPECT_EQ(printed, nth == 1 ? "custom.ini: not saved: Input/output error\n" : "");
    }
}

// custom.ini is read and saved through the platform's record reader and save: an ordinary
// user's custom.ini that they may not read or write gives what can be read, is said, and keeps
// what it holds; one mended after it was read at the start is read again by the save, which
// keeps every other line.
TEST_F(Settings, AProtectedFileIsSaidAndKept) {
    LaunchSettings loaded;
    games_test::ExpectProtectedRecordsKept(
        Dir(), {.path = "custom.ini",
                .contents = "[dialog]\nLOG=1\nNAME=kept\n",
                .load =
                    [&loaded](bool read) {
                        SetStartupDirectory(std::filesystem::current_path().string());
                        loaded = ReadSettingsFile();
                        return loaded.LOG == (read ? 1 : 0) ? 0 : 1;
                    },
                .save =
                    [&loaded] {
                        LaunchSettings changed = loaded;
                        changed.LOG = 2;
                        changed.WINDOWMODE = 1;
                        return WriteSettingsFile(changed) ? 0 : 1;
                    },
                .saved_on_reread = "[dialog]\nLOG=2\nNAME=kept\nWINDOWMODE=1\n"});
}

TEST_F(Settings, ALongStartupDirectoryIsKeptWhole) {
    std::filesystem::path deep = Dir();
    while (deep.string().size() <= 300) {
        deep /= std::string(40, 'd');
    }
    std::filesystem::create_directories(deep);
    SetStartupDirectory(deep.string());
    ASSERT_TRUE(WriteSettingsFile(LaunchSettings{}));
    EXPECT_TRUE(std::filesystem::exists(deep / "custom.ini"));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "custom.ini"));
}

// Started in a folder whose name holds a backslash ("a\b/quorvane"), alone or beside its twin
// "a/b/quorvane", the game reads and writes custom.ini and score.dat in its own folder, never the
// twin's.
TEST_F(Settings, AFolderWhoseNameHoldsABackslashKeepsItsFiles) {
    namespace fs = std::filesystem;
    for (const bool twin : {false, true}) {
        SCOPED_TRACE(twin ? "beside its twin" : "alone");
        const fs::path game = Dir() / (twin ? "twinned" : "alone") / "a\\b" / "quorvane";
        const fs::path twin_game = game.parent_path().parent_path() / "a" / "b" / "quorvane";
        fs::create_directories(game);
        if (twin) {
            WriteFile((twin_game / "custom.ini").string(), "[dialog]\nLOG=1\nWINDOWMODE=1\n");
            WriteFile((twin_game / "score.dat").string(), "[score]\nstage1=99\n");
        }
        fs::current_path(game);
        SetStartupDirectory(fs::current_path().string());
        LaunchSettings s = ReadSettingsFile();
        EXPECT_EQ(s.LOG, 0);
        EXPECT_EQ(s.WINDOWMODE, 0);
        s.LOG = 1;
        std::strcpy(s.NAME, "mine");
        ASSERT_TRUE(WriteSettingsFile(s));
        EXPECT_EQ(ReadScore("stage1"), -1);
        EXPECT_EQ(WriteScore(s, 5, "stage1", 1), 1);
        EXPECT_EQ(ReadFile("custom.ini"), "[dialog]\r\nLOG=1\r\nWINDOWMODE=0\r\n");
        EXPECT_EQ(ReadFile("score.dat"), "[score]\r\nstage1_name=mine\r\nstage1=5\r\n");
        EXPECT_EQ(ReadFile((twin_game / "custom.ini").string()),
                  twin ? "[dialog]\nLOG=1\nWINDOWMODE=1\n" : "");
        EXPECT_EQ(ReadFile((twin_game / "score.dat").string()), twin ? "[score]\nstage1=99\n" : "");
        fs::current_path(Dir());
    }
}

class Log : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        platform::SetCurrentHost(&host);
    }
    void TearDown() override {
        CloseLog();
        platform::SetCurrentHost(nullptr);
        InTempDir::TearDown();
    }
    platform::HeadlessHost host;
};

TEST_F(Log, LinesAreCp932WithASpaceBeforeTheLineFeed) {
    LaunchSettings s;
    s.LOG = 1;
    OpenLog(s);
    ASSERT_TRUE(LogIsOpen());
    LogWriter("デバイスを作成します");
    LogWriter("100%s");  // not a format
    LogWriter(std::string(300, 'a'));
    LogWriter("a" + Repeat("ア", 130));  // 261 bytes: cut before the 127th katakana
    CloseLog();
    const std::string expected =
        std::string(
            "Quorvane ver1.01\n\x83\x8D\x83\x4F\x8B\x4C\x98\x5E\x82\xF0\x8A\x4A\x8E\x6E"
            "\x82\xB5\x82\xDC\x82\xB7\n") +
        "\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xF0\x8D\xEC\x90\xAC\x82\xB5\x82\xDC\x82\xB7 \n" +
        "100%s \n" + std::string(253, 'a') + " \n" + "a" + Repeat("\x83\x41", 126) + " \n";
    EXPECT_EQ(ReadFile("Log.txt"), expected);
    EXPECT_TRUE(host.MessageBoxesShown().empty());
}

TEST_F(Log, NothingIsWrittenWithLoggingOff) {
    WriteFile("Log.txt", "old");
    OpenLog(LaunchSettings{});
    EXPECT_FALSE(LogIsOpen());
    LogWriter("ゲームを開始します");
    EXPECT_EQ(ReadFile("Log.txt"), "old");
}

// A Log.txt that is no file to write over (a folder, a FIFO, a read-only file) is left as it is:
// the open neither waits nor empties it, its refusal is said, the box shows, and the game runs
// without a log.
TEST_F(Log, AnUnopenableLogShowsTheBoxAndRunsWithout) {
    struct Case {
        const char* name;
        std::function<void()> set_up;
        std::string said;
    };
    const Case cases[] = {
        {"a folder", [] { std::filesystem::create_directory("Log.txt"); },
         "Log.txt: not saved: not a regular file\n"},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("Log.txt", 0644), 0); },
         "Log.txt: not saved: not a regular file\n"},
        {"read-only",
         [] {
             WriteFile("Log.txt", "old lines\n");
             std::filesystem::permissions("Log.txt", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
         },
         "Log.txt: not saved: the file is read-only; left as it is\n"},
    };
    LaunchSettings s;
    s.LOG = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directory(c.name);
        std::filesystem::current_path(c.name);
        c.set_up();
        const std::size_t boxes = host.MessageBoxesShown().size();
        ::testing::internal::CaptureStderr();
        {
            const games_test::FifoWatchdog watchdog("Log.txt");
            OpenLog(s);
        }
        EXPECT_FALSE(LogIsOpen());
        LogWriter("x");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
        const auto shown = host.MessageBoxesShown();
        ASSERT_EQ(shown.size(), boxes + 1);
        EXPECT_EQ(shown.back().text, "ログの記録に失敗しました");
        EXPECT_EQ(shown.back().caption, "error");
        EXPECT_EQ(shown.back().type, platform::kMbOk);
        std::filesystem::current_path(Dir());
    }
    EXPECT_EQ(ReadFile("read-only/Log.txt"), "old lines\n");
}

// A log whose writes fail (here past the file size limit, as on a full disk) says its first
// failed write once, and the game goes on.
TEST_F(Log, AFailedWriteIsSaidOnce) {
    LaunchSettings s;
    s.LOG = 1;
    OpenLog(s);  // the two header lines: 38 bytes
    ASSERT_TRUE(LogIsOpen());
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    limited.rlim_cur = 40;  // room for the stderr line the capture writes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ::testing::internal::CaptureStderr();
    LogWriter("ゲームを開始します");
    LogWriter("ステージ1");
    const std::string said = ::testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &unlimited);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(said, "Log.txt: not saved: File too large\n");
    EXPECT_TRUE(host.MessageBoxesShown().empty());
}

}  // namespace
}  // namespace quorvane
