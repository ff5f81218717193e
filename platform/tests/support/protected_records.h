#pragma once
// The ways a record file that is there can stand in the way of a game's load and save, one table
// for every game that keeps records, and the run that puts a game through each as the ordinary
// user: a file they may not read, one they may not write, and one they could not read when the
// game loaded it and mended before the game saved. Each is said, and keeps what it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ordinary_user.h"

namespace games_test {

struct ProtectedRecord {
    const char* name;  // also the folder the case runs in
    bool users_own;    // the ordinary user's file; else root's (ours when the tests are not root)
    std::filesystem::perms mode;  // while the game loads it
    bool mended;                  // made 0644 by its owner between the game's load and its save
    bool read;                    // the game's load gets what the file holds
    const char* load_why;         // said by the load, when it fails
    const char* save_why;         // said by the save, refused
};

inline const ProtectedRecord kProtectedRecords[] = {
    {"unreadable", false, std::filesystem::perms::none, false, false, "Permission denied",
     "the file there cannot be read (Permission denied); left as it is"},
    {"read-only", false,
     std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
         std::filesystem::perms::others_read,
     false, true, nullptr, "the file is read-only; left as it is"},
    {"mended-after-the-load", true, std::filesystem::perms::none, true, false, "Permission denied",
     "the file could not be read when the game loaded it (Permission denied); left as it is"},
};

// A game's load and save of one record file, run as the ordinary user in the case's folder.
struct RecordFileUse {
    std::string path;      // as the game names it, relative to the working directory
    std::string contents;  // what the file holds
    // The game's load: 0 when it got what the file holds (read) or its defaults (!read).
    std::function<int(bool read)> load;
    // The game's save after that load: 0 saved, 1 refused, above 1 a failed check of its own.
    std::function<int()> save;
    // What a game that reads the file again just before it saves (a profile) leaves in a mended
    // file; empty for a game that saves what it loaded, which must not replace it.
    std::string saved_on_reread;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs use through every case of kProtectedRecords, each in a folder of its own under base.
inline void ExpectProtectedRecordsKept(const std::filesystem::path& base,
                                       const RecordFileUse& use) {
    namespace fs = std::filesystem;
    const fs::path back = fs::current_path();
    std::string shown = use.path;
    std::replace(shown.begin(), shown.end(), '\\', '/');
    for (const ProtectedRecord& c : kProtectedRecords) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::absolute(base) / c.name;
        const fs::path file = folder / shown;
        fs::remove_all(folder);
        fs::create_directories(file.parent_path());
        for (fs::path f = file.parent_path(); f != folder.parent_path(); f = f.parent_path()) {
            ASSERT_TRUE(GiveFolderToOrdinaryUser(f));
        }
        std::ofstream(file, std::ios::binary) << use.contents;
        ASSERT_TRUE(!c.users_own || GiveFileToOrdinaryUser(file));
        fs::permissions(file, c.mode);
        fs::current_path(folder);
        const bool resaved = c.mended && !use.saved_on_reread.empty();
        ::testing::internal::CaptureStderr();
        const int result = OrdinaryUserRun([&] {
            if (use.load(c.read) != 0) {
                return 1;
            }
            if (c.mended && chmod(file.c_str(), 0644) != 0) {
                return 2;
            }
            const int saved = use.save();
            if (saved > 1) {
                return 10 + saved;
            }
            return saved == (resaved ? 0 : 1) ? 0 : 3;
        });
        const std::string said = ::testing::internal::GetCapturedStderr();
        fs::current_path(back);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(result, 0) << "1: load, 2: mend, 3: save, 10 + n: the game's own check n";
        EXPECT_EQ(ReadWholeFile(file), resaved ? use.saved_on_reread : use.contents);
        const std::string loaded =
            c.load_why ? shown + ": not loaded: " + c.load_why + "\n" : std::string();
        const std::string refused =
            resaved ? std::string() : shown + ": not saved: " + c.save_why + "\n";
        EXPECT_EQ(said, loaded + refused);
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "a temporary left: " << entry.path();
        }
        fs::remove_all(folder);
    }
}

}  // namespace games_test
