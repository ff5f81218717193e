/*
 * Provides the test harness behind game_harness.h: per-test working directories, a driver that
 * runs the program's entry on a headless host, scripted key presses, and a fixture for drawing
 * checks. GameRun makes its host the current platform host for its lifetime and seeds the C
 * generator. Run hands RunGame an ObservedGame, whose Update calls OnStep after every real update.
 * OnStep sends due key releases, calls the test's hook, and sends Escape once the step budget is
 * used up. DrawingTest::SetUp must run before BeginFrame or the pixel readers, and TearDown
 * releases everything in the reverse order.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/app_window.h"
#include "game_harness.h"
#include "platform/crt.h"
#include "platform/gfx/device.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "win_main.h"

namespace virek::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name, bool with_pictures) {
    old_cwd_ = fs::current_path().string();
    const fs::path dir = fs::current_path() / "scratch" / name;
    // Clearing the directory first means each test starts empty even if an earlier run left
    // config.txt behind. The path is taken from the current directory, so a second ScratchDir made
    // while one is active would be nested inside it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The link is made only when the run directory has data/; otherwise the game runs in the
    // scratch directory with no pictures and nothing is reported.
    if (with_pictures && fs::exists(fs::current_path() / "data")) {
        fs::create_directory_symlink(fs::current_path() / "data", dir / "data");
    }
    // Changing directory last makes the game's relative opens, such as config.txt, land in the
    // scratch directory.
    fs::current_path(dir);
    path_ = dir.string();
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if the old directory cannot be
    // entered again.
    fs::current_path(old_cwd_, ignored);
}

void ScratchDir::WriteFile(const std::string& name, const std::string& contents) const {
    // Binary mode keeps "\r\n" and NUL bytes exactly as given, which the config tests rely on. A
    // failed open writes nothing and reports nothing.
    std::ofstream file(fs::path(path_) / name, std::ios::binary);
    file << contents;
}

std::string ScratchDir::ReadFile(const std::string& name) const {
    std::ifstream file(fs::path(path_) / name, std::ios::binary);
    std::ostringstream text;
    // For a missing file the stream never opens, nothing is copied, and the result is the empty
    // string the header promises.
    text << file.rdbuf();
    return text.str();
}

bool ScratchDir::Exists(const std::string& name) const {
    return fs::exists(fs::path(path_) / name);
}

class GameRun::ObservedGame : public PaddleGame {
  public:
    explicit ObservedGame(GameRun* run) : run_(run) {}
    int Update() override {
        const int result = PaddleGame::Update();
        // The hook runs after the real update, so it sees the state that update left behind.
        run_->OnStep(*this);
        return result;
    }
    // The frame counter advances on every Draw call, drawn or not. With an interval of 50, frames
    // 0, 50, 100 and so on are drawn; the skipped ones return 0.
    int Draw() override { return run_->ShouldDraw() ? PaddleGame::Draw() : 0; }

  private:
    GameRun* run_;
};

GameRun::GameRun(std::uint32_t start_time)
    : host_(std::make_unique<platform::HeadlessHost>(start_time)) {
    // Device faults are global, so faults set by an earlier test are cleared before this run.
    platform::gfx::SetDeviceFaults({});
    platform::SetCurrentHost(host_.get());
    platform::crt::srand(1);  // the generator's state at program start
}

GameRun::~GameRun() {
    // The host is unset before it is destroyed, so no platform call can reach a freed host.
    platform::SetCurrentHost(nullptr);
    host_.reset();
}

int GameRun::Run(const StepHook& hook, int max_steps) {
    // Only the hook's address is kept, so it is valid just for the duration of this call, and it
    // is cleared afterwards.
    hook_ = &hook;
    max_steps_ = max_steps;
    steps_ = 0;
    stopping_ = false;
    auto game = std::make_unique<ObservedGame>(this);
    // RunGame returns once the game has taken the Escape pushed by Stop.
    const int result = RunGame(platform::ProgramInstance(), *game);
    hook_ = nullptr;
    return result;
}

void GameRun::OnStep(PaddleGame& game) {
    ++steps_;
    // Due releases are sent before the hook runs. For example, Hold(key, 3) called at step 10
    // releases the key in step 13.
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->at_step <= steps_) {
            Release(it->key);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    // After Stop the hook is no longer called, although the game may still take further updates
    // before it reads Escape.
    if (!stopping_ && *hook_) {
        (*hook_)(*this, game, steps_);
    }
    // Reaching max_steps sends Escape, but the run only ends when the game itself handles that
    // key.
    if (steps_ >= max_steps_) {
        Stop();
    }
}

bool GameRun::ShouldDraw() {
    const int frame = frames_++;
    return draw_interval_ > 0 && frame % draw_interval_ == 0;
}

void GameRun::Press(int virtual_key) {
    host_->PushKey(virtual_key, true);
}
void GameRun::Release(int virtual_key) {
    host_->PushKey(virtual_key, false);
}

void GameRun::Hold(int virtual_key, int steps) {
    Press(virtual_key);
    // The release step is counted from the current step, so it follows the same numbering OnStep
    // uses.
    releases_.push_back({virtual_key, steps_ + steps});
}

void GameRun::Stop() {
    // The guard means only one Escape is queued, even if both the hook and the step budget call
    // Stop.
    if (!stopping_) {
        stopping_ = true;
        host_->PushKey(platform::kVkEscape, true);
    }
}

bool KeyTaps::Step(GameRun& run) {
    // A tap sets wait_ to 6, so the next key starts on the seventh call after it; only calls to
    // Step advance this count.
    if (wait_ > 0) {
        --wait_;
        return false;
    }
    if (index_ < keys_.size()) {
        run.Hold(keys_[index_++], 3);
        wait_ = 6;
        return false;
    }
    return true;
}

namespace {
constexpr const char* kDrawingClass = "virek drawing test";
}

void DrawingTest::SetUp() {
    platform::gfx::SetDeviceFaults({});
    host_ = std::make_unique<platform::HeadlessHost>();
    platform::SetCurrentHost(host_.get());
    platform::WindowClass wc;
    wc.procedure = framework::MainWindowProc;
    wc.instance = platform::ProgramInstance();
    wc.class_name = kDrawingClass;
    ASSERT_TRUE(platform::RegisterClassEx(wc));
    window_ = platform::CreateWindowEx(0, kDrawingClass, "drawing",
                                       platform::kWsCaption | platform::kWsVisible, 0, 0, 646, 512,
                                       nullptr, platform::ProgramInstance());
    ASSERT_NE(window_, nullptr);
    graphics_ = std::make_unique<framework::GraphicsSystem>();
    ASSERT_EQ(graphics_->Init(window_, platform::ProgramInstance(), 640, 480), 0);
}

void DrawingTest::TearDown() {
    graphics_.reset();
    if (window_ != nullptr && platform::IsWindow(window_)) {
        platform::DestroyWindow(window_);
    }
    platform::UnregisterClass(kDrawingClass);
    platform::SetCurrentHost(nullptr);
    host_.reset();
}

void DrawingTest::BeginFrame() {
    Device()->BeginScene();
    Device()->Clear(0, nullptr, platform::gfx::kClearTarget | platform::gfx::kClearZBuffer,
                    0xFF000000u, 1.0f, 0);
    graphics_->SetDefaultStageStates();
}

void DrawingTest::EndFrame() {
    Device()->EndScene();
}

std::uint32_t DrawingTest::Pixel(int x, int y) const {
    const platform::FrameView frame = graphics_->GetDevice()->BackBuffer();
    // Here pitch counts whole pixels rather than bytes, because it indexes the 32-bit pixel array
    // directly.
    return frame.pixels[y * frame.pitch + x] & 0xFFFFFFu;
}

std::uint64_t DrawingTest::ChannelSum(int shift) const {
    const platform::FrameView frame = graphics_->GetDevice()->BackBuffer();
    std::uint64_t sum = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // A shift of 16 gives red, 8 gives green and 0 gives blue; the alpha byte is never
            // summed.
            sum += (frame.pixels[y * frame.pitch + x] >> shift) & 0xFFu;
        }
    }
    return sum;
}

int CountPixelsNot(const platform::HeadlessHost::CapturedFrame& frame, std::uint32_t rgb) {
    int count = 0;
    for (std::uint32_t p : frame.pixels) {
        // Both sides are masked, so alpha differences never count as a different pixel.
        if ((p & 0xFFFFFFu) != (rgb & 0xFFFFFFu)) {
            ++count;
        }
    }
    return count;
}

}  // namespace virek::testing
