// Private-profile files: reading with defaults, case, spaces and cut texts; writing in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ordinary_user.h"
#include "platform/fs.h"
#include "platform/profile.h"
#include "platform_testing/save_faults.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadProfileInt;
using platform::ReadProfileText;
using platform::WriteProfileText;
using platform::WriteProfileValues;

class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("profile_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "custom.ini").string();
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    void Put(const std::string& contents) const {
        std::ofstream(path, std::ios::binary) << contents;
    }
    std::string Contents() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string path;
};

TEST_F(Profile, IntegersReadWithDefaultsCaseSpacesSignsAndJunk) {
    Put("LOG=7\r\n[other]\r\nlog=5\r\n[ Dialog ]\r\n"
        "  log  =  12  \r\nneg=-34\r\npos=+8\r\njunk=3x9\r\nletters=abc\r\nempty=\r\n"
        "spaced=4 5\r\nbare\r\nhuge=4294967297\r\nlog=99\r\n[next]\r\nafter=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"dialog", "LOG", 12},         // names without case, spaces trimmed, first occurrence
        {"DIALOG", " Log ", 12},       // spaces around the asked names too
        {"dialog", "neg", -34},        // sign
        {"dialog", "pos", 8},          //
        {"dialog", "junk", 3},         // stops at the first non-digit
        {"dialog", "letters", 0},      // no digits
        {"dialog", "spaced", 4},       //
        {"dialog", "empty", -1},       // empty value: the default
        {"dialog", "bare", -1},        // a line without '=' is no key
        {"dialog", "huge", 1},         // 32-bit wrap
        {"dialog", "after", -1},       // belongs to the next section
        {"other", "LOG", 5},           //
        {"missing", "LOG", -1},        // missing section
        {"dialog", "WINDOWMODE", -1},  // missing key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProfileInt(c.section, c.key, -1, path), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    EXPECT_EQ(ReadProfileInt("dialog", "LOG", 80, (dir / "none.ini").string()), 80);
}

TEST_F(Profile, TextsAreCutToTheBufferAtACharacterBoundary) {
    const std::string long_name(60, 'x');
    Put("[dialog]\nNAME=" + long_name + "\nJP=ああああああああ\nIP= 10.0.0.1 \n");
    struct Case {
        const char* key;
        const char* fallback;
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"NAME", "def_name", 50, std::string(49, 'x')},
        {"IP", "0.0.0.0", 20, "10.0.0.1"},
        {"IP", "0.0.0.0", 5, "10.0"},
        {"JP", "", 8, "ああ"},     // 7 bytes allowed: the third character would be cut
        {"JP", "", 10, "あああ"},  // exactly 9 bytes
        {"HOST_NAME", "My Host", 50, "My Host"},
        {"HOST_NAME", "My Host", 3, "My"},
        {"NAME", "def_name", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProfileText("dialog", c.key, c.fallback, c.size, path), c.expected)
            << c.key << " in " << c.size;
    }
}

TEST_F(Profile, WritingCreatesTheFileAndSection) {
    ASSERT_TRUE(WriteProfileText("dialog", "LOG", "0", path));
    ASSERT_TRUE(WriteProfileText("dialog", "WINDOWMODE", "0", path));
    EXPECT_EQ(Contents(), "[dialog]\r\nLOG=0\r\nWINDOWMODE=0\r\n");
    EXPECT_EQ(ReadProfileInt("dialog", "WINDOWMODE", 5, path), 0);
}

TEST_F(Profile, WritingReplacesInPlaceAndKeepsEveryOtherLine) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"in place, comments and CR LF kept",
         "; settings\r\n[Dialog]\r\nlog = 1 \r\nx=2\r\n\r\n[b]\r\nLOG=3\r\n", "dialog", "LOG", "0",
         "; settings\r\n[Dialog]\r\nLOG=0\r\nx=2\r\n\r\n[b]\r\nLOG=3\r\n"},
        {"first occurrence only", "[d]\nk=1\nk=2\n", "d", "K", "9", "[d]\nK=9\nk=2\n"},
        {"appended after the section's last entry", "[d]\r\na=1\r\n\r\n[e]\r\nb=2\r\n", "d", "c",
         "3", "[d]\r\na=1\r\nc=3\r\n\r\n[e]\r\nb=2\r\n"},
        {"appended to a last line without break", "[d]\na=1", "d", "b", "2", "[d]\na=1\nb=2\n"},
        {"new section at the end", "[d]\na=1", "e", "b", "2", "[d]\na=1\n[e]\nb=2\n"},
        {"value trimmed", "", "d", "k", "  v w ", "[d]\r\nk=v w\r\n"},
        {"a lone CR ends a line", "[d]\ra=1\rk=2\n", "d", "k", "3", "[d]\ra=1\rk=3\n"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        EXPECT_TRUE(WriteProfileText(c.section, c.key, c.value, path)) << c.name;
        EXPECT_EQ(Contents(), c.after) << c.name;
    }
}

TEST_F(Profile, RefusedWritesLeaveTheFileAlone) {
    const std::string before = "[d]\r\nk=1\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"d", "k", "1\n2"}, {"d", "k", "1\r2"}, {"d", "k\nj", "1"}, {"d\r", "x", "1"},
        {"d", "a=b", "1"},  {"d]", "k", "1"},   {"d", "", "1"},     {"", "k", "1"},
        {"d", "[x", "1]"},  {"d", "[x]", "1"},  {"d", " [x", "]"},
    };
    for (const Case& c : cases) {
        Put(before);
        EXPECT_FALSE(WriteProfileText(c.section, c.key, c.value, path)) << c.key << "=" << c.value;
        EXPECT_EQ(Contents(), before);
    }
}

TEST_F(Profile, AcceptedWritesReadBackAsWritten) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* read;
    };
    const Case cases[] = {
        {"d", "[x", "1", "1"},           // a bracket alone does not make a header
        {"d", "x]", "[1]", "[1]"},       // nor a line that does not start with one
        {"d", "k", "a=b", "a=b"},        // the key ends at the first '='
        {"[d", "k", "1", "1"},           // header "[[d]"
        {"d", "k", " \t v w\t ", "v w"}  // trimmed
    };
    for (const Case& c : cases) {
        Put("[d]\r\nk0=0\r\n[e]\r\nk0=1\r\n");
        ASSERT_TRUE(WriteProfileText(c.section, c.key, c.value, path)) << c.key << "=" << c.value;
        EXPECT_EQ(ReadProfileText(c.section, c.key, "none", 64, path), c.read)
            << c.key << "=" << c.value;
        EXPECT_EQ(ReadProfileInt("e", "k0", -1, path), 1) << c.key << "=" << c.value;
    }
}

// Many keys set in one pass give what the writes one by one give.
TEST_F(Profile, ManyValuesSetAtOnceMatchTheWritesInOrder) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"s1", "900"}, {"new", "1"}, {"bad\n", "x"}, {"S1", "950"}, {"[x", "]"}, {"two", "2"}};
    for (const std::string before :
         {"", "[score]\r\ns1=700\r\ns2=50\r\n\r\n[network]\r\nPlayCount=4\r\n", "[score]\ns1=1",
          "[other]\nk=1\r"}) {
        Put(before);
        for (const auto& [key, value] : entries) {
            WriteProfileText("score", key, value, path);
        }
        std::string contents = before;
        platform::SetProfileValues(&contents, "score", entries);
        EXPECT_EQ(contents, Contents()) << before;
        EXPECT_EQ(ReadProfileInt("score", "s1", -1, path), 950) << before;
    }
}

// A file over the bound is not read: its keys give the defaults, a line on stderr names it, and
// no write replaces it. One at the bound reads as usual.
TEST_F(Profile, AFileOverTheSizeBoundReadsAsAbsentAndIsNeverRewritten) {
    const std::string entry = "[dialog]\nLOG=5\nNAME=me\n";
    struct Case {
        const char* name;
        std::string contents;
        bool read;
    };
    const Case cases[] = {
        {"at the bound", std::string(platform::kRecordFileMaxBytes - entry.size(), '\n') + entry,
         true},
        {"one byte over",
         std::string(platform::kRecordFileMaxBytes + 1 - entry.size(), '\n') + entry, false},
        {"16 MB of line breaks", entry + std::string(std::size_t{16} << 20, '\n'), false},
    };
    for (const Case& c : cases) {
        path = (dir / (std::string(c.name) + ".ini")).string();  // the line comes once per path
        Put(c.contents);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ReadProfileInt("dialog", "LOG", 80, path), c.read ? 5 : 80) << c.name;
        EXPECT_EQ(ReadProfileText("dialog", "NAME", "def", 50, path), c.read ? "me" : "def")
            << c.name;
        const bool written = WriteProfileText("dialog", "WINDOWMODE", "1", path);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written) << c.name;
        const std::string bound = std::to_string(platform::kRecordFileMaxBytes);
        if (c.read) {
            EXPECT_EQ(printed,
                      path + ": not saved: the new contents are over " + bound + " bytes\n")
                << c.name << ": the file would pass the bound";
        } else {
            // The read's line (once however often it is read), then the refused write's.
            EXPECT_EQ(printed, path + ": not loaded: over " + bound + " bytes\n" + path +
                                   ": not saved: the file there is over " + bound +
                                   " bytes; left as it is\n")
                << c.name;
        }
        EXPECT_TRUE(Contents() == c.contents) << c.name;
    }
}

TEST_F(Profile, AFailedWriteKeepsTheOldFile) {
    const std::string before = "[dialog]\r\nLOG=1\r\n";
    Put(before);
    platform::testing::FailNthSaveWrite(1);
    EXPECT_FALSE(WriteProfileText("dialog", "LOG", "0", path));
    platform::testing::FailNthSaveWrite(0);
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), "custom.ini");  // no temporary left

    if (geteuid() != 0) {  // an unreadable file is never replaced by a fresh one
        fs::permissions(path, fs::perms::none);
        EXPECT_FALSE(WriteProfileText("dialog", "LOG", "0", path));
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Contents(), before);
    }
}

// Several keys of one section are one replace: a save that fails leaves the old file whole, and
// one entry that would not read back refuses them all.
TEST_F(Profile, SeveralValuesAreWrittenInOneReplace) {
    const std::string before = "[dialog]\r\nLOG=1\r\nNAME=me\r\nWINDOWMODE=1\r\n";
    const std::vector<std::pair<std::string, std::string>> entries = {{"LOG", "0"},
                                                                      {"WINDOWMODE", "0"}};
    for (int nth = 1; nth <= 2; ++nth) {
        Put(before);
        platform::testing::FailNthSaveWrite(nth);
        ::testing::internal::CaptureStderr();
        const bool written = WriteProfileValues("dialog", entries, path);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        platform::testing::FailNthSaveWrite(0);
        // The first write fails the one replace; with one replace there is no second write.
        EXPECT_EQ(written, nth != 1) << nth;
        EXPECT_EQ(Contents(),
                  nth == 1 ? before : "[dialog]\r\nLOG=0\r\nNAME=me\r\nWINDOWMODE=0\r\n")
            << nth;
        EXPECT_EQ(printed, nth == 1 ? path + ": not saved: Input/output error\n" : "") << nth;
    }
    Put(before);
    EXPECT_FALSE(WriteProfileValues("dialog", {{"LOG", "0"}, {"NAME", "two\nlines"}}, path));
    EXPECT_EQ(Contents(), before);
    ASSERT_TRUE(WriteProfileValues("new", {{"a", "1"}, {"b", "2"}, {"A", "3"}}, path));
    EXPECT_EQ(Contents(), before + "[new]\r\nA=3\r\nb=2\r\n");
}

// An ordinary user's custom.ini that is there but unreadable to them (root's, mode 000) reads
// as missing and is refused by both writes, each said once on stderr, and kept.
TEST_F(Profile, AnUnreadableFileIsRefusedAndSaid) {
    const std::string before = "[dialog]\r\nLOG=1\r\n";
    Put(before);
    ASSERT_TRUE(games_test::GiveFolderToOrdinaryUser(dir));
    ASSERT_TRUE(games_test::MakeUnreadable(path));
    ::testing::internal::CaptureStderr();
    const std::string file = path;
    const int result = games_test::OrdinaryUserRun([&file] {
        if (ReadProfileInt("dialog", "LOG", 7, file) != 7) {
            return 1;
        }
        if (WriteProfileText("dialog", "LOG", "0", file)) {
            return 2;
        }
        return WriteProfileValues("dialog", {{"LOG", "0"}}, file) ? 3 : 0;
    });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed, path + ": not loaded: Permission denied\n" + path +
                           ": not saved: the file there cannot be read (Permission denied); left "
                           "as it is\n");
    EXPECT_EQ(Contents(), before);
}

// A folder where the file should be reads as a missing file (every default) and is never
// replaced; the read must not throw out of the library.
TEST_F(Profile, AFolderInPlaceOfTheFileReadsAsMissing) {
    fs::create_directory(path);
    EXPECT_EQ(ReadProfileInt("dialog", "LOG", 7, path), 7);
    EXPECT_EQ(ReadProfileText("dialog", "NAME", "def_name", 50, path), "def_name");
    EXPECT_FALSE(WriteProfileText("dialog", "LOG", "1", path));
    EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
