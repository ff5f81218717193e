// custom.ini defaults and writes, and Log.txt's CP932 lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "log_writer.h"
#include "ordinary_user.h"
#include "platform/fs.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/message_box.h"
#include "platform_testing/save_faults.h"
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
// user's custom.ini that is root's and that they may not read (mode 000) or write (0444) gives
// what can be read, is said, and keeps what it holds.
TEST_F(Settings, AProtectedFileIsSaidAndKept) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::perms mode;
        int log;  // LOG as read at the start
        std::string said;
    };
    const Case cases[] = {
        {"unreadable", fs::perms::none, 0,
         "custom.ini: not loaded: Permission denied\n"
         "custom.ini: not saved: the file there cannot be read (Permission denied); left as it "
         "is\n"},
        {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, 1,
         "custom.ini: not saved: the file is read-only; left as it is\n"},
    };
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(Dir()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("custom.ini", "[dialog]\nLOG=1\n");
        fs::permissions("custom.ini", c.mode);
        ::testing::internal::CaptureStderr();
        const int result = games_test::OrdinaryUserRun([&c] {
            LaunchSettings changed = ReadSettingsFile();
            if (changed.LOG != c.log) {
                return 1;
            }
            changed.LOG = 2;
            changed.WINDOWMODE = 1;
            return WriteSettingsFile(changed) ? 2 : 0;
        });
        const std::string printed = ::testing::internal::GetCapturedStderr();
        fs::permissions("custom.ini", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadFile("custom.ini"), "[dialog]\nLOG=1\n");
        EXPECT_EQ(printed, c.said);
    }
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

TEST_F(Log, AnUnopenableLogShowsTheBoxAndRunsWithout) {
    std::filesystem::create_directory("Log.txt");  // a directory cannot be opened for writing
    LaunchSettings s;
    s.LOG = 1;
    ::testing::internal::CaptureStderr();
    OpenLog(s);
    EXPECT_FALSE(LogIsOpen());
    LogWriter("x");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Log.txt: not saved: Is a directory\n");
    const auto boxes = host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ログの記録に失敗しました");
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(boxes[0].type, platform::kMbOk);
}

// A log on a full disk (here the device that is always full) says its first failed write once,
// and the game goes on.
TEST_F(Log, AFullDiskIsSaidOnce) {
    std::filesystem::create_symlink("/dev/full", "Log.txt");
    LaunchSettings s;
    s.LOG = 1;
    ::testing::internal::CaptureStderr();
    OpenLog(s);
    EXPECT_TRUE(LogIsOpen());
    LogWriter("ゲームを開始します");
    LogWriter("ステージ1");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Log.txt: not saved: No space left on device\n");
    EXPECT_TRUE(host.MessageBoxesShown().empty());
}

}  // namespace
}  // namespace quorvane
