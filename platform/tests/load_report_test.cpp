// Every loader that reads a game's file says, in one line on stderr, which file failed and why:
// the path as the game wrote it (with '/'), once per failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fifo_watchdog.h"
#include "fixtures/gfx_test_support.h"
#include "platform/audio/music.h"
#include "platform/audio/output.h"
#include "platform/audio/segments.h"
#include "platform/audio/sound.h"
#include "platform/fs.h"
#include "platform/gdi/gdi.h"
#include "platform/gfx/texture_loader.h"
#include "platform/gfx/x_mesh.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;
using namespace gfx_test;
using namespace platform;

// A scratch folder made the working directory, with an Image folder the game paths point into.
class LoadReport : public ::testing::Test {
  protected:
    // The folder name carries the process id, so separate test processes do not share a folder.
    // Making it the working directory lets the relative game paths land in its Image folder. Audio
    // runs on the silent backend.
    void SetUp() override {
        old_cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("load_report_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Image");
        fs::current_path(dir_);
        SetCurrentHost(&host_);
        audio::SelectBackend(audio::Backend::kSilent);
    }
    // Undone in reverse: the working directory is restored before the folder is removed, so the
    // process is not left inside a deleted folder.
    void TearDown() override {
        audio::CloseOutput();
        SetCurrentHost(nullptr);
        fs::current_path(old_cwd_);
        fs::remove_all(dir_);
    }

    fs::path old_cwd_;
    fs::path dir_;
    HeadlessHost host_;
    TestDevice t_{16, 16};
};

// One row per loader under test. load returns true only on success and releases whatever object it
// got either way.
struct Loader {
    const char* kind;
    const char* stem;  // each loader its own files: a file is reported once per reason
    const char* extension;
    const char* damaged_reason;  // nullptr: the parser's own words, whatever they are
    std::size_t max_bytes;       // the reader's bound for this kind of file
    std::function<bool(const char* path)> load;
};

TEST_F(LoadReport, EachLoaderNamesTheFileAsWrittenAndWhy) {
    audio::Loader segments;
    // The segment loader looks up paths relative to the scratch folder.
    ASSERT_EQ(segments.SetSearchDirectory(dir_.string()), kSOk);
    audio::MusicTrack track;
    const std::vector<Loader> loaders = {
        {"picture", "texture", "png", "not a PNG, JPEG, BMP or DDS picture", kPictureFileMaxBytes,
         [&](const char* path) {
             gfx::Texture* texture = nullptr;
             const bool ok = gfx::Succeeded(gfx::CreateTextureFromFile(t_.device, path, &texture));
             // Released even when the call reports failure, in case an object was handed back
             // anyway.
             if (texture != nullptr) {
                 texture->Release();
             }
             return ok;
         }},
        {"picture", "bitmap", "bmp", "not a PNG, JPEG, BMP or DDS picture", kPictureFileMaxBytes,
         [](const char* path) {
             const gdi::ObjectHandle bitmap = gdi::LoadImage(
                 ProgramInstance(), path, gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);
             gdi::DeleteObject(bitmap);
             return bitmap != nullptr;
         }},
        {"mesh", "mesh", "x", nullptr, kMeshFileMaxBytes,
         [&](const char* path) {
             gfx::Mesh* mesh = nullptr;
             gfx::MaterialBuffer* materials = nullptr;
             std::uint32_t count = 0;
             const bool ok = gfx::Succeeded(
                 gfx::LoadMeshFromX(path, gfx::kMeshManaged, t_.device, &materials, &count, &mesh));
             if (mesh != nullptr) {
                 mesh->Release();
             }
             if (materials != nullptr) {
                 materials->Release();
             }
             return ok;
         }},
        {"sound", "effect", "wav", "not a sound it can decode", audio::kMaxSoundFileBytes,
         [&](const char* path) {
             audio::SegmentPtr segment;
             return platform::Succeeded(segments.LoadSegment(path, &segment));
         }},
        {"music", "music", "wav", "not a sound it can decode", audio::kMaxSoundFileBytes,
         [&](const char* path) { return track.Open(path); }},
    };
    for (const Loader& loader : loaders) {
        SCOPED_TRACE(std::string(loader.kind) + " " + loader.stem);
        // Game paths are written with a backslash; the report is expected to show them through
        // GamePath.
        const std::string stem = std::string("Image\\") + loader.stem;
        const std::string ext = std::string(".") + loader.extension;
        const fs::path image_dir = dir_ / "Image";
        // A folder named like a file of this kind, to get the "not a regular file" case.
        fs::create_directory(image_dir / (std::string(loader.stem) + "_folder" + ext));
        // A FIFO would hold a plain open until a writer came; a sparse file one byte over the
        // bound is refused before it is read.
        ASSERT_EQ(mkfifo((image_dir / (std::string(loader.stem) + "_fifo" + ext)).c_str(), 0644),
                  0);
        const fs::path huge = image_dir / (std::string(loader.stem) + "_huge" + ext);
        // An empty file grown to one byte over the bound: it is sparse, so no data is written, and
        // only its size can make it fail.
        std::ofstream(huge).flush();
        fs::resize_file(huge, loader.max_bytes + 1);
        // A few bytes that form no valid file of this kind, for the damaged case.
        ASSERT_TRUE(image::WriteFileBytes("Image/" + std::string(loader.stem) + "_bad" + ext,
                                          {'x', 'o', 'f', ' ', '?', '{', '\n'}));
        struct Case {
            std::string path;
            std::string reason;
        };
        const Case cases[] = {
            {stem + "_gone" + ext, "No such file or directory"},
            {stem + "_folder" + ext, "not a regular file"},
            {stem + "_fifo" + ext, "not a regular file"},
            {stem + "_huge" + ext, "over " + std::to_string(loader.max_bytes) + " bytes"},
            {stem + "_bad" + ext, loader.damaged_reason ? loader.damaged_reason : ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            // Every report line must start with the path, then ": not loaded: ".
            const std::string start = GamePath(c.path) + ": not loaded: ";
            ::testing::internal::CaptureStderr();
            // Watches the FIFO during every case. Rescued() returning true means an open had
            // blocked waiting for a writer, and the case fails.
            games_test::FifoWatchdog watchdog(image_dir /
                                              (std::string(loader.stem) + "_fifo" + ext));
            EXPECT_FALSE(loader.load(c.path.c_str()));
            EXPECT_FALSE(watchdog.Rescued()) << "the open waited for a writer";
            const std::string err = ::testing::internal::GetCapturedStderr();
            // With no fixed reason, only the form is checked: it starts with the prefix, has at
            // least one character after it besides the newline, and has exactly one newline.
            if (c.reason.empty()) {
                EXPECT_EQ(err.rfind(start, 0), 0u) << err;
                EXPECT_GT(err.size(), start.size() + 1) << err;
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            } else {
                EXPECT_EQ(err, start + c.reason + "\n");
            }
            // The same failure again is not said again.
            ::testing::internal::CaptureStderr();
            // The second load of the same file for the same reason must print nothing.
            EXPECT_FALSE(loader.load(c.path.c_str()));
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        }
    }
}

// Loading a valid file through both picture loaders must leave stderr empty.
TEST_F(LoadReport, LoadedFilesSayNothing) {
    std::vector<std::uint8_t> bmp;
    const std::vector<std::uint32_t> px(4, 0xFF102030u);
    // A 2×2 picture made of four identical pixels, encoded as a 24-bit BMP.
    ASSERT_TRUE(image::EncodeBmp({px.data(), 2, 2, 2}, 24, &bmp));
    ASSERT_TRUE(image::WriteFileBytes("Image/fine.bmp", bmp));
    ::testing::internal::CaptureStderr();
    gfx::Texture* texture = nullptr;
    EXPECT_EQ(gfx::CreateTextureFromFile(t_.device, "Image\\fine.bmp", &texture), gfx::kOk);
    const gdi::ObjectHandle bitmap = gdi::LoadImage(ProgramInstance(), "Image\\fine.bmp",
                                                    gdi::kImageBitmap, 0, 0, gdi::kLrLoadFromFile);
    EXPECT_NE(bitmap, nullptr);
    // Captured before cleanup, so only the two loads are checked.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    gdi::DeleteObject(bitmap);
    if (texture != nullptr) {
        texture->Release();
    }
}

}  // namespace
