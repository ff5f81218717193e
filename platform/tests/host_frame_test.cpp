// Frames handed to the headless host: kept as copies, readable, written as PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "host_png_read.h"
#include "platform/frame.h"
#include "platform/headless_host.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Passes every message to the default procedure; these tests only need a live window to present
// frames to.
LResult Proc(WindowHandle w, std::uint32_t m, WParam wp, LParam lp) {
    return DefWindowProc(w, m, wp, lp);
}

class HostFrame : public ::testing::Test {
  protected:
    // Installs this fixture's host before the class is registered and the window created, so both
    // calls reach it; TearDown clears it again because the host member is destroyed with the
    // fixture.
    void SetUp() override {
        SetCurrentHost(&host);
        WindowClass wc;
        wc.procedure = Proc;
        wc.class_name = "frames";
        RegisterClassEx(wc);
        window = CreateWindowEx(0, "frames", "Frames", kWsVisible | kWsSysMenu, 0, 0, 646, 512,
                                nullptr, ProgramInstance());
        ASSERT_NE(window, nullptr);
        // 640x480 picture in a wider buffer (pitch 656): gradient with a marked corner.
        buffer.assign(656 * 480, 0xDEADBEEF);
        // Pixel (x, y) gets x/3 as red, y/2 as green and (x+y)&0xFF as blue, so nearby pixels
        // differ; for (300, 200) that gives 0xFF6464F4. Columns 640 to 655 of each row keep the
        // fill value.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                buffer[static_cast<std::size_t>(y * 656 + x)] =
                    0xFF000000u | static_cast<std::uint32_t>(x / 3) << 16 |
                    static_cast<std::uint32_t>(y / 2) << 8 |
                    static_cast<std::uint32_t>((x + y) & 0xFF);
            }
        }
        buffer[0] = 0xFFFF0000;
        buffer[479 * 656 + 639] = 0xFF00FF00;
    }
    void TearDown() override { SetCurrentHost(nullptr); }

    // Width 640 against pitch 656 means a host that copied whole pitched rows, or ignored the
    // pitch, would show fill columns or shifted rows in its capture.
    FrameView View() const { return FrameView{buffer.data(), 640, 480, 656}; }

    HeadlessHost host;
    WindowHandle window = nullptr;
    std::vector<std::uint32_t> buffer;
};

TEST_F(HostFrame, PresentedFrameIsCopiedWithoutItsPitch) {
    ASSERT_TRUE(PresentFrame(window, View()));
    buffer[0] = 0;  // the host kept its own copy
    const HeadlessHost::CapturedFrame frame = host.LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(frame.window, window);
    EXPECT_EQ(frame.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.Pixel(639, 479), 0xFF00FF00u);
    // The buffer is read at y * 656 + x while the capture is read by (x, y) alone, which checks
    // that the rows were repacked to width 640.
    EXPECT_EQ(frame.Pixel(300, 200), buffer[200 * 656 + 300]);
    EXPECT_EQ(host.FrameCount(), 1u);
}

TEST_F(HostFrame, DeadWindowOrEmptyFrameIsRefused) {
    EXPECT_FALSE(PresentFrame(window, FrameView{}));
    DestroyWindow(window);
    // Presenting to a destroyed window fails just as the empty view did, and neither attempt is
    // counted.
    EXPECT_FALSE(PresentFrame(window, View()));
    EXPECT_EQ(host.FrameCount(), 0u);
    EXPECT_FALSE(host.SaveLastFramePng("/nonexistent-dir/x.png"));
}

TEST_F(HostFrame, FramesFromAnotherThreadArrive) {
    std::thread drawer([&] {
        for (int i = 0; i < 3; ++i) {
            buffer[0] = 0xFF000000u | static_cast<std::uint32_t>(i);
            PresentFrame(window, View());
        }
    });
    // Waits on the host for three captures made on the drawer thread, up to ten seconds; joining
    // before reading LastFrame means the third frame, with i = 2 in its corner pixel, is the one
    // kept.
    EXPECT_TRUE(host.WaitForFrameCount(3, std::chrono::seconds(10)));
    drawer.join();
    EXPECT_EQ(host.LastFrame().Pixel(0, 0), 0xFF000002u);
}

TEST_F(HostFrame, PngRoundTripKeepsEveryPixel) {
    ASSERT_TRUE(PresentFrame(window, View()));
    // The process id in the name keeps test runs in separate processes from writing the same
    // temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("host_frame_" + std::to_string(getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(host.SaveLastFramePng(path));
    host_test::Picture picture;
    ASSERT_TRUE(host_test::ReadPng(path, &picture));
    // The file is removed before the size checks so a failing assert does not leave it behind.
    std::filesystem::remove(path);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    const HeadlessHost::CapturedFrame frame = host.LastFrame();
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Only the captured side is forced opaque, so the check passes whether or not the file
            // kept alpha, as long as what ReadPng returns is opaque.
            mismatches += picture.At(x, y) != (frame.Pixel(x, y) | 0xFF000000u);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
