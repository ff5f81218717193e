// The program on the headless host: launch dialog (Enter), window, engine and the frame loop
// in virtual time, driven only by scripted input, ended by Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/gfx/device.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/text/encoding.h"
#include "platform/window.h"
#include "stage_replay.h"
#include "temp_dir.h"
#include "win_main.h"

namespace quorvane::testing {
namespace {

class ProgramLoop : public InTempDir {
  protected:
    void SetUp() override {
        const std::filesystem::path run_dir = std::filesystem::current_path();
        InTempDir::SetUp();
        CopyRunFiles(run_dir, Dir());
        host = std::make_unique<platform::HeadlessHost>();
        platform::SetCurrentHost(host.get());
    }
    void TearDown() override {
        EndHost();
        platform::gfx::SetDeviceFaults({});
        InTempDir::TearDown();
    }
    // The window outlives the entry (nothing destroys it on Escape, as at a process exit).
    void EndHost() {
        if (host == nullptr) {
            return;
        }
        if (platform::WindowHandle w = platform::FindWindow("Quorvane", ""); w != nullptr) {
            platform::DestroyWindow(w);
        }
        platform::UnregisterClass("Quorvane");
        platform::SetCurrentHost(nullptr);
        host.reset();
    }
    void Settings(int log, int window_mode) {
        WriteFile("custom.ini", "[dialog]\r\nLOG=" + std::to_string(log) +
                                    "\r\nWINDOWMODE=" + std::to_string(window_mode) + "\r\n");
    }
    // Enter in the dialog, then the events of between (pushed in time order, the host keeps
    // the order), then Escape held at escape_at ms after the start; the entry's result.
    int Run(std::uint32_t escape_at, const std::function<void(std::uint32_t t0)>& between = {}) {
        const std::uint32_t t0 = host->Time();
        host->PushKey(platform::kVkReturn, true, t0 + 10);
        host->PushKey(platform::kVkReturn, false, t0 + 20);
        if (between) {
            between(t0);
        }
        host->PushKey(platform::kVkEscape, true, t0 + escape_at);
        return WinMain(platform::ProgramInstance());
    }
    std::string LogText() const { return ReadFile("Log.txt"); }
    static bool Has(const std::string& log, const char* utf8) {
        return log.find(platform::text::Utf8ToCp932(utf8)) != std::string::npos;
    }
    platform::NativeWindow GameWindow() const {
        return host->WindowState(platform::FindWindow("Quorvane", ""));
    }

    std::unique_ptr<platform::HeadlessHost> host;
};

TEST_F(ProgramLoop, FramesComeSeventeenVirtualMillisecondsApartInWindowMode) {
    Settings(0, 0);
    // Two runs that differ only in when Escape comes: the frames between are the loop's pace.
    ASSERT_EQ(Run(2000), 0);
    const std::uint64_t short_run = host->FrameCount();
    const platform::NativeWindow window = GameWindow();
    EXPECT_EQ(window.title, "Quorvane  FPS58");  // 1000 / 17
    EXPECT_FALSE(window.full_screen);
    EXPECT_EQ(window.client_width, 640);
    EXPECT_EQ(window.client_height, 480);
    EndHost();
    host = std::make_unique<platform::HeadlessHost>();
    platform::SetCurrentHost(host.get());
    ASSERT_EQ(Run(2000 + 17 * 300), 0);
    const std::uint64_t frames = host->FrameCount() - short_run;
    EXPECT_GE(frames, 299u);
    EXPECT_LE(frames, 301u);
}

TEST_F(ProgramLoop, FullScreenOpensAPopupAndNeverChangesTheTitle) {
    Settings(1, 1);
    ASSERT_EQ(Run(1000), 0);
    const platform::NativeWindow window = GameWindow();
    EXPECT_EQ(window.title, "Quorvane");
    EXPECT_TRUE(window.full_screen);
    EXPECT_EQ(window.client_width, 640);
    EXPECT_EQ(window.client_height, 480);
    EXPECT_GT(host->FrameCount(), 50u);
    const std::string log = LogText();
    EXPECT_TRUE(Has(log, "フルスクリーンで起動します"));
    EXPECT_FALSE(Has(log, "ウィンドウモードで起動します"));
    EXPECT_TRUE(Has(log, "ログ保存を終了します"));
}

TEST_F(ProgramLoop, WindowModeLogsItsStartAndEnd) {
    Settings(1, 0);
    ASSERT_EQ(Run(1000), 0);
    const std::string log = LogText();
    for (const char* line :
         {"ウィンドウモードで起動します", "ウィンドウの作成に成功しました", "ゲームを開始します",
          "オブジェクトを解放しました", "正常終了", "ログ保存を終了します"}) {
        EXPECT_TRUE(Has(log, line)) << line;
    }
}

TEST_F(ProgramLoop, WhileInactiveNothingRunsAndTheCursorShowsOnceAndHidesOnReturn) {
    Settings(0, 0);
    ASSERT_EQ(Run(2000 + 17 * 200,
                  [&](std::uint32_t t0) {
                      host->PushActivate(false, t0 + 1000);
                      host->PushActivate(true, t0 + 1000 + 17 * 200);
                  }),
              0);
    // About 2000 ms of frames: the 200 frame periods away ran none.
    EXPECT_LE(host->FrameCount(), 2000u / 17 + 3);
    EXPECT_GE(host->FrameCount(), 2000u / 17 - 3);
    // Shown once while away (a counter), hidden once on return: hidden again.
    EXPECT_FALSE(host->CursorVisible());
}

TEST_F(ProgramLoop, TheCursorShowsWhileAway) {
    Settings(1, 0);
    // Escape reaches no window while another program has the focus: the close box ends it.
    ASSERT_EQ(Run(100'000,
                  [&](std::uint32_t t0) {
                      host->PushActivate(false, t0 + 1000);
                      host->PushClose(t0 + 3000);
                  }),
              0);
    EXPECT_TRUE(Has(LogText(), "終了する命令が出されました"));
    EXPECT_TRUE(host->CursorVisible());
    EXPECT_LE(host->FrameCount(), 1000u / 17 + 3);
}

TEST_F(ProgramLoop, ASecondCopyShowsTheDialogThenSaysSoAndLeavesTheFirstLogAlone) {
    Settings(1, 0);
    const std::string first_log = "the first copy's log\r\n";
    WriteFile("Log.txt", first_log);
    host->AddForeignWindow("Quorvane", "Quorvane  FPS58");
    ASSERT_EQ(Run(1000), 0);
    const auto boxes = host->MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "既に起動しています");
    EXPECT_EQ(boxes[0].caption, "error");
    EXPECT_EQ(LogText(), first_log);
    EXPECT_TRUE(ReadFile("custom.ini").find("LOG=1") != std::string::npos);  // the dialog ran
}

TEST_F(ProgramLoop, ADirect3DFailureEndsWithoutAFrameLoop) {
    Settings(1, 0);
    platform::gfx::DeviceFaults faults;
    faults.fail_hal_hardware = faults.fail_hal_software = faults.fail_ref = true;
    platform::gfx::SetDeviceFaults(faults);
    const std::uint32_t t0 = host->Time();
    ASSERT_EQ(Run(100'000), 0);
    EXPECT_LT(host->Time() - t0, 1000u);  // it did not wait for the Escape
    const auto boxes = host->MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "error");
    const std::string log = LogText();
    EXPECT_TRUE(Has(log, "デバイスの作成に失敗しました"));
    EXPECT_FALSE(Has(log, "ゲームを開始します"));
    const std::string end = platform::text::Utf8ToCp932("ログ保存を終了します");
    ASSERT_GE(log.size(), end.size());
    EXPECT_NE(log.rfind(end), std::string::npos);
    EXPECT_EQ(log.find(end), log.rfind(end));
    EXPECT_EQ(platform::FindWindow("Quorvane", ""), nullptr);  // released
}

}  // namespace
}  // namespace quorvane::testing
