// Start-up of a framework program on the headless host: window, full-screen question, cursor,
// device failures and the exit status.
#include "framework/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "framework/app_window.h"
#include "framework/scene_factory.h"
#include "host_fixture.h"
#include "platform/message_box.h"

namespace framework {
namespace {

// What the first scene sees on its first step.
struct Observed {
    // These are filled on the scene's first Update from the graphics system's present parameters,
    // the host's record of the device window, the window's outer rectangle and its style.
    platform::gfx::PresentParameters params;
    platform::NativeWindow native;
    platform::Rect window_rect;
    std::int32_t style = 0;
};

// Snapshots the device and window into out_ once, then returns 0 from its first two Updates and 1
// from the third, which ends the run.
class ObservingScene : public Scene {
  public:
    ObservingScene(platform::HeadlessHost* host, std::optional<Observed>* out)
        : host_(host), out_(out) {}
    void Enter() override {}
    int Update() override {
        if (!out_->has_value()) {
            Observed o;
            Graphics()->GetPresentParameters(&o.params);
            const platform::WindowHandle w = Graphics()->GetWindowHandle();
            o.native = host_->WindowState(w);
            platform::GetWindowRect(w, &o.window_rect);
            o.style = platform::GetWindowLong(w, platform::kGwlStyle);
            *out_ = o;
        }
        // Because of the pre-increment, calls 1 and 2 give 0 and call 3 gives 1.
        return ++steps_ >= 3 ? 1 : 0;
    }
    void Draw() override {}

  private:
    platform::HeadlessHost* host_;
    std::optional<Observed>* out_;
    int steps_ = 0;
};

class OneSceneFactory : public SceneFactory {
  public:
    platform::HeadlessHost* host = nullptr;
    std::optional<Observed>* observed = nullptr;
    // Only index 0 has a scene; any other index yields nullptr.
    std::unique_ptr<Scene> CreateScene(int index) override {
        if (index != 0) {
            return nullptr;
        }
        return std::make_unique<ObservingScene>(host, observed);
    }
};

class FrameworkApplication : public testing::HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        // A 1024 x 768 screen makes the centring checkable: (1024 - 646) / 2 = 189 and (768 - 512)
        // / 2 = 128.
        host_->SetScreenSize(1024, 768);
        factory_.host = host_.get();
        factory_.observed = &observed_;
        InstallSceneFactory(&factory_);
        // The scene manager's statics are reset so each test starts at scene 0, not yet entered.
        SceneManager::currentScene = 0;
        SceneManager::sceneEntered = 0;
    }
    void TearDown() override {
        // The factory is removed before this fixture, which owns it, goes away.
        InstallSceneFactory(nullptr);
        HostFixture::TearDown();
    }

    OneSceneFactory factory_;
    std::optional<Observed> observed_;
};

TEST_F(FrameworkApplication, AsksTheFullScreenQuestionAndNoKeepsTheCentredWindow) {
    GameApplication app;
    // No answer is queued, so the box gets the host's default answer, and the checks below show
    // that it keeps the window.
    EXPECT_EQ(RunApplication(platform::ProgramInstance(), "Tirowan", app), 0);

    const auto boxes = host_->MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "フルスクリーンで起動しますか？");
    EXPECT_EQ(boxes[0].caption, "質問");
    EXPECT_EQ(boxes[0].type & platform::kMbButtonMask, platform::kMbYesNo);
    // Start-up hides the cursor.
    EXPECT_FALSE(host_->CursorVisible());

    // The snapshot exists only if a scene step ran.
    ASSERT_TRUE(observed_.has_value());
    EXPECT_EQ(observed_->params.windowed, 1);
    EXPECT_FALSE(observed_->native.full_screen);
    EXPECT_EQ(observed_->native.title, "Tirowan");
    EXPECT_EQ(observed_->native.client_width, 640);
    EXPECT_EQ(observed_->native.client_height, 480);
    // Outer 646 x 512 centred on 1024 x 768.
    EXPECT_EQ(observed_->window_rect.left, (1024 - 646) / 2);
    EXPECT_EQ(observed_->window_rect.top, (768 - 512) / 2);
    EXPECT_EQ(observed_->window_rect.right - observed_->window_rect.left, 646);
    EXPECT_EQ(observed_->window_rect.bottom - observed_->window_rect.top, 512);
}

TEST_F(FrameworkApplication, YesSwitchesToFullScreen) {
    // Queues Yes for the full-screen question.
    host_->QueueMessageBoxAnswer(platform::kIdYes);
    GameApplication app;
    EXPECT_EQ(RunApplication(platform::ProgramInstance(), "Tirowan", app), 0);
    ASSERT_TRUE(observed_.has_value());
    EXPECT_EQ(observed_->params.windowed, 0);
    // Full screen keeps the 640 x 480 back buffer rather than the 1024 x 768 screen.
    EXPECT_EQ(observed_->params.back_buffer_width, 640u);
    EXPECT_EQ(observed_->params.back_buffer_height, 480u);
    EXPECT_EQ(static_cast<std::uint32_t>(observed_->style),
              platform::kWsPopup | platform::kWsVisible);
    EXPECT_TRUE(observed_->native.full_screen);  // the picture letterboxed on the screen
}

TEST_F(FrameworkApplication, DeviceFailureEndsWithNonZeroStatusAndOneLine) {
    // All three device kinds fail, so graphics start-up fails.
    platform::gfx::SetDeviceFaults(
        {.fail_hal_hardware = true, .fail_hal_software = true, .fail_ref = true});
    GameApplication app;
    ::testing::internal::CaptureStderr();
    const int status = RunApplication(platform::ProgramInstance(), "Tirowan", app);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    // Exactly one newline: the failure is reported in a single stderr line that names the program.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_NE(err.find("Tirowan"), std::string::npos);
    // The failure comes before the full-screen question is asked.
    EXPECT_TRUE(host_->MessageBoxesShown().empty());
    // No scene reached its first step either.
    EXPECT_FALSE(observed_.has_value());
}

// An application that runs its own way: it counts Create calls and returns 1 from its first
// Update.
class CountingApplication : public Application {
  public:
    int creates = 0;
    int Create(platform::WindowHandle, platform::InstanceHandle, int, int) override {
        ++creates;
        return 0;
    }
    int Update() override { return 1; }
    int Draw() override { return 0; }
    platform::WindowHandle GetWindowHandle() const override { return nullptr; }
};

TEST_F(FrameworkApplication, NoWindowIsAStartUpFailure) {
    platform::WindowClass taken;
    taken.procedure = MainWindowProc;
    taken.class_name = std::string(kWindowClassName);
    // Taking the framework's class name first makes RunApplication's own registration fail.
    ASSERT_TRUE(platform::RegisterClassEx(taken));  // registration of "class" now fails

    CountingApplication app;
    ::testing::internal::CaptureStderr();
    const int status = RunApplication(platform::ProgramInstance(), "V I R E K", app);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Frees the class name for later tests.
    platform::UnregisterClass(kWindowClassName);
    EXPECT_NE(status, 0);
    // With no window, Create is never called.
    EXPECT_EQ(app.creates, 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST_F(FrameworkApplication, AnOwnLoopClientRunsWithoutScenes) {
    CountingApplication app;
    EXPECT_EQ(RunApplication(platform::ProgramInstance(), "V I R E K", app), 0);
    EXPECT_EQ(app.creates, 1);
    EXPECT_TRUE(host_->MessageBoxesShown().empty());  // the client asks its own questions
}

}  // namespace
}  // namespace framework
