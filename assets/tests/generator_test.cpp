// Every registered file builds, decodes with our loaders at its size, and comes out the same on
// every run; unchanged files are not rewritten.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/generate.h"
#include "assets/registry.h"
#include "platform/image/image.h"

namespace assets {
namespace {

namespace fs = std::filesystem;

// Reads the file through stream-buffer iterators. If the file cannot be opened, the stream is in a
// failed state and the result is an empty vector.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Entries with a draw function are pictures. The rest produce raw bytes, as ASSET_BYTES
// registrations do, and are checked only for being non-empty.
bool IsPicture(const AssetEntry& e) {
    return e.draw != nullptr;
}

class AssetsGenerator : public ::testing::Test {
  protected:
    // Each test gets its own directory, named from the process id and the test name, so concurrent
    // runs and separate cases never share output. The directory is removed first so leftovers from
    // an earlier run cannot satisfy the checks.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("asset_generator_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Collects the distinct game names across all registered entries, so each game is generated
    // exactly once.
    std::set<std::string> Games() const {
        std::set<std::string> games;
        for (const AssetEntry& e : RegisteredAssets()) {
            games.insert(e.game);
        }
        return games;
    }

    fs::path root_;
};

TEST_F(AssetsGenerator, EveryRegisteredFileIsWrittenAndDecodesAtItsSize) {
    ASSERT_FALSE(RegisteredAssets().empty());
    std::set<std::string> paths;
    for (const std::string& game : Games()) {
        std::ostringstream log;
        // Each game is written under its own subdirectory. The log is shown only when an assertion
        // fails.
        const GenerateStats stats = GenerateGame(game, root_ / game, log);
        EXPECT_EQ(stats.failed, 0) << log.str();
        for (const AssetEntry& e : AssetsOfGame(game)) {
            SCOPED_TRACE(game + ": " + e.path);
            // The key joins game and path with '|'. The same path may appear in two games, but
            // registering it twice in one game fails.
            EXPECT_TRUE(paths.insert(game + "|" + e.path).second) << "registered twice";
            const fs::path file = OutputPath(root_ / game, e.path);
            ASSERT_TRUE(fs::exists(file));
            if (!IsPicture(e)) {
                EXPECT_GT(fs::file_size(file), 0u);
                continue;
            }
            platform::image::Image image;
            // Every picture must decode with the platform loader and report exactly its registered
            // width and height.
            ASSERT_TRUE(platform::image::LoadImageFile(file.string(), &image));
            EXPECT_EQ(image.width, e.width);
            EXPECT_EQ(image.height, e.height);
        }
    }
}

TEST_F(AssetsGenerator, GamePathsMapUnderTheOutputDirectory) {
    // Backslash-separated game paths become nested directories under the output root, keeping the
    // case given.
    EXPECT_EQ(OutputPath("/out", "data\\bg.png"), fs::path("/out/data/bg.png"));
    EXPECT_EQ(OutputPath("/out", "Data\\Game\\Point\\p.dds"),
              fs::path("/out/Data/Game/Point/p.dds"));
    EXPECT_EQ(OutputPath("/out", "title.bmp"), fs::path("/out/title.bmp"));
}

TEST_F(AssetsGenerator, SameBytesEveryRunAndUnchangedFilesAreLeftAlone) {
    const std::string game = "selftest";
    std::ostringstream log;
    // Two fresh trees, a and b, are generated separately. Every file in them is new, so each
    // written count equals the number of registered entries.
    const GenerateStats first = GenerateGame(game, root_ / "a", log);
    const GenerateStats second = GenerateGame(game, root_ / "b", log);
    EXPECT_EQ(first.written, static_cast<int>(AssetsOfGame(game).size()));
    EXPECT_EQ(second.written, first.written);
    std::vector<fs::file_time_type> times;
    for (const AssetEntry& e : AssetsOfGame(game)) {
        EXPECT_EQ(ReadAll(OutputPath(root_ / "a", e.path)),
                  ReadAll(OutputPath(root_ / "b", e.path)))
            << e.path;
        // Times are kept in registration order, so the later loop can match them by the same
        // index.
        times.push_back(fs::last_write_time(OutputPath(root_ / "a", e.path)));
    }
    // A changed file is rewritten; the rest stay untouched.
    const fs::path changed = OutputPath(root_ / "a", "data\\badge.png");
    // Overwriting with different bytes gives the generator a file whose content no longer matches
    // what it would build.
    std::ofstream(changed, std::ios::binary | std::ios::trunc) << "stale";
    // An hour back, so that the rewrite shows whatever the clock's grain.
    const fs::file_time_type stale_time = fs::last_write_time(changed) - std::chrono::hours(1);
    fs::last_write_time(changed, stale_time);
    const GenerateStats again = GenerateGame(game, root_ / "a", log);
    // Only the damaged file is rewritten and every other file counts as unchanged. The rewrite
    // restores the same bytes that tree b holds.
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(again.unchanged, first.written - 1);
    EXPECT_EQ(ReadAll(changed), ReadAll(OutputPath(root_ / "b", "data\\badge.png")));
    std::size_t i = 0;
    for (const AssetEntry& e : AssetsOfGame(game)) {
        const fs::path p = OutputPath(root_ / "a", e.path);
        if (p != changed) {
            EXPECT_EQ(fs::last_write_time(p), times[i]) << e.path;
        } else {
            EXPECT_NE(fs::last_write_time(p), stale_time);
        }
        ++i;
    }
    // Nothing may be written to the log across all three generations.
    EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST_F(AssetsGenerator, TheProgramWritesTheSameTreeTwice) {
    const std::string program = ASSET_GENERATOR_PATH;
    // Run with no arguments, the program must exit with a non-zero status.
    EXPECT_NE(std::system((program + " > /dev/null 2>&1").c_str()), 0);  // usage
    for (const char* game :
         {"tirowan", "virek", "telvo", "veldris", "quorvane", "tavulora", "brickfall"}) {
        SCOPED_TRACE(game);
        for (const char* run : {"1", "2"}) {
            const fs::path out = root_ / game / run;
            const std::string cmd = program + " --game " + game + " --out " + out.string();
            // Each game is generated twice by the built program, into run directories 1 and 2.
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
        std::size_t files = 0;
        // A game that produced no directory passes only if the registry holds no entries for it.
        if (!fs::exists(root_ / game / "1")) {
            EXPECT_TRUE(AssetsOfGame(game).empty());
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root_ / game / "1")) {
            if (!entry.is_regular_file()) {
                continue;
            }
            ++files;
            // Each file's twin is found by the same relative path under run 2. The file count then
            // ties run 1 back to the registry.
            const fs::path twin =
                root_ / game / "2" / fs::relative(entry.path(), root_ / game / "1");
            EXPECT_EQ(ReadAll(entry.path()), ReadAll(twin)) << entry.path();
        }
        EXPECT_EQ(files, AssetsOfGame(game).size());
    }
}

}  // namespace
}  // namespace assets
