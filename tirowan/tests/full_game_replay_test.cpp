// A whole visit of the game on the headless host, in virtual time: title -> introduction -> a
// 180-second round played by a scripted mouse -> result -> name entry -> ranking -> title -> EXIT.
// The player looks at the scenes after every step and answers with mouse events, as a person
// watching the screen would; the real frame loop, scene manager and scenes run unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/scene_manager.h"
#include "game_result.h"
#include "game_scene.h"
#include "intro_scene.h"
#include "name_entry_scene.h"
#include "platform/headless_host.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "private_run_dir.h"
#include "ranking_scene.h"
#include "scene_index.h"
#include "title_scene.h"
#include "win_main.h"

namespace tirowan {
namespace {

namespace fs = std::filesystem;
using framework::SceneManager;

constexpr const char* kTypedName = "REPLAY";
// Frames kept for people to look at, beside the test's working directory.
const std::string kFramesDir = "../replay_frames";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reacts to what the scenes show, one decision after each 16 ms step.
class ScriptedPlayer {
  public:
    ScriptedPlayer(platform::HeadlessHost& host, framework::GameApplication& app)
        : host_(host), app_(app) {}

    void AfterStep() {
        if (SceneManager::sceneEntered == 0) {
            return;  // the next scene's Enter has not run yet
        }
        const int scene = SceneManager::currentScene;
        if (visited_.empty() || visited_.back() != scene) {
            visited_.push_back(scene);
            title_steps_ = 0;
        }
        if (held_ && !dragging_) {
            Release();  // a click lasts one step
            return;
        }
        switch (scene) {
            case kSceneTitle:
                OnTitle();
                break;
            case kSceneIntro:
                if (Scene<IntroScene>(kSceneIntro).Pages().fade() >= 128) {
                    Click(320, 400);
                }
                break;
            case kSceneGame:
                OnGame();
                break;
            case kSceneNameEntry:
                OnNameEntry();
                break;
            case kSceneRanking:
                OnRanking();
                break;
        }
    }

    const std::vector<int>& Visited() const { return visited_; }
    int Throws() const { return throws_; }
    int RoundTotal() const { return round_total_; }
    EndState RoundEnd() const { return round_end_; }
    const std::string& NameHandedOver() const { return name_handed_over_; }
    int RankingRowsOnEntry() const { return ranking_rows_; }

  private:
    template <typename T>
    T& Scene(int index) {
        return *dynamic_cast<T*>(app_.Scenes().SceneAt(index));
    }

    void Move(int x, int y) { host_.PushMouseMove(x, y); }
    void Press(int x, int y) {
        Move(x, y);
        host_.PushMouseButton(platform::kVkLButton, true);
        held_ = true;
    }
    void Release() {
        host_.PushMouseButton(platform::kVkLButton, false);
        held_ = false;
        dragging_ = false;
    }
    void Click(int x, int y) { Press(x, y); }

    void OnTitle() {
        const TitleMenu& menu = Scene<TitleScene>(kSceneTitle).Menu();
        if (++title_steps_ < 60) {
            return;  // look at the title for a second first
        }
        if (menu.state() == TitleMenu::kMainMenu) {
            if (ranking_seen_) {
                Click(300, 380);  // EXIT
            } else {
                Click(300, 260);  // START
            }
        } else if (menu.state() == TitleMenu::kQuestion) {
            Click(300, 320);  // YES: the introduction
        }
    }

    void OnGame() {
        GameScene& game = Scene<GameScene>(kSceneGame);
        if (game.GetEndState() != EndState::None) {
            round_end_ = game.GetEndState();
            if (dragging_) {
                Release();
            } else if (game.ResultPhase() == 1 && game.PhaseCounter() == 255) {
                Click(600, 20);
            }
            round_total_ = game.GetTotal();
            return;
        }
        const Bomb& bomb = game.GetBomb();
        if (dragging_) {
            // Pull the bomb out on the far side of the target in a few steps, then let go: it
            // flies back through the centre and on toward the enemy.
            ++drag_step_;
            const double t = static_cast<double>(drag_step_) / kDragSteps;
            Move(static_cast<int>(grab_x_ + (target_x_ - grab_x_) * t),
                 static_cast<int>(grab_y_ + (target_y_ - grab_y_) * t));
            if (drag_step_ == kDragSteps) {
                dragging_ = false;  // released on the following step
            }
            return;
        }
        const double bx = bomb.GetX() - 320.0;
        const double by = bomb.GetY() - 240.0;
        double ex = 0.0;
        double ey = 0.0;
        const double speed = std::hypot(bomb.GetVelocityX(), bomb.GetVelocityY());
        if (bx * bx + by * by > kGrabZone * kGrabZone || (bomb.IsFlying() && speed > kSlow) ||
            !NearestEnemy(game, &ex, &ey)) {
            return;
        }
        const double dx = ex - 320.0;
        const double dy = ey - 240.0;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < 1.0) {
            return;
        }
        grab_x_ = bomb.GetX();
        grab_y_ = bomb.GetY();
        target_x_ = std::clamp(320.0 - kPull * dx / d, 8.0, 632.0);
        target_y_ = std::clamp(240.0 - kPull * dy / d, 8.0, 472.0);
        Press(static_cast<int>(grab_x_), static_cast<int>(grab_y_));
        dragging_ = true;
        drag_step_ = 0;
        ++throws_;
    }

    // The living enemy closest to the core.
    static bool NearestEnemy(GameScene& game, double* x, double* y) {
        double best = 1e18;
        for (int k = 0; k < kEnemyKindCount; ++k) {
            for (const auto& enemy : game.Enemies().Group(static_cast<EnemyKind>(k)).Enemies()) {
                if (enemy->Hp() <= 0) {
                    continue;
                }
                const double dx = enemy->X() - 320.0;
                const double dy = enemy->Y() - 240.0;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    *x = enemy->X();
                    *y = enemy->Y();
                }
            }
        }
        return best < 1e18;
    }

    void OnNameEntry() {
        const NameEntry& entry = Scene<NameEntryScene>(kSceneNameEntry).Entry();
        if (entry.lockout() > 0 || entry.done()) {
            return;
        }
        const std::string name = kTypedName;
        if (entry.count() < static_cast<int>(name.size())) {
            const CellPos c = NameCellOrigin(name[static_cast<std::size_t>(entry.count())] - 'A');
            Click(c.x + 16, c.y + 16);
        } else {
            name_handed_over_ = entry.name();
            Click(332, 416);  // OK
        }
    }

    void OnRanking() {
        RankingScene& ranking = Scene<RankingScene>(kSceneRanking);
        if (!ranking_seen_) {
            ranking_seen_ = true;
            ranking_rows_ = ranking.Table().GetCount();
        }
        // Clicks count once the fade-in is over; the click leads back to the title.
        if (!clicked_ranking_ && ranking.Fade().fade() == 0 && !ranking.Fade().leaving()) {
            clicked_ranking_ = true;
            Click(600, 20);
        }
    }

    platform::HeadlessHost& host_;
    framework::GameApplication& app_;
    std::vector<int> visited_;
    bool held_ = false;
    bool dragging_ = false;
    int drag_step_ = 0;
    // Throws: the bomb is taken when it is back near the centre and slow, pulled kPull pixels
    // away from the nearest enemy in kDragSteps steps and let go.
    static constexpr int kDragSteps = 6;
    static constexpr double kPull = 200.0;
    static constexpr double kGrabZone = 40.0;
    static constexpr double kSlow = 4.0;
    double grab_x_ = 0, grab_y_ = 0;
    double target_x_ = 0, target_y_ = 0;
    int throws_ = 0;
    int title_steps_ = 0;
    int round_total_ = -1;
    EndState round_end_ = EndState::None;
    std::string name_handed_over_;
    bool ranking_seen_ = false;
    bool clicked_ranking_ = false;
    int ranking_rows_ = 0;
};

// The real application, watched after every step. Drawing a frame in software costs far more
// than a step, so the replay draws one pass in kDrawEvery, plus the frames it keeps as pictures;
// the steps themselves all run.
class ReplayApplication : public framework::GameApplication {
  public:
    static constexpr int kDrawEvery = 16;
    static constexpr int kStepLimit = 20000;  // 320 s; the whole visit takes about 200 s

    explicit ReplayApplication(platform::HeadlessHost& host) : host_(host), player_(host, *this) {}

    int Update() override {
        if (steps_ >= kStepLimit) {
            return 1;  // a replay that went astray ends instead of running on
        }
        const int result = GameApplication::Update();
        if (result == 0) {
            player_.AfterStep();
            CountSceneSteps();
        }
        ++steps_;
        return result;
    }

    int Draw() override {
        ++passes_;
        const char* shot = DueShot();
        if (shot == nullptr && passes_ % kDrawEvery != 0) {
            return 0;
        }
        GameApplication::Draw();
        ++frames_drawn_;
        if (shot != nullptr) {
            shots_.push_back(shot);
            frames_[shot] = host_.LastFrame();
            host_.SaveLastFramePng(kFramesDir + "/" + shot + ".png");
        }
        return 0;
    }

    const ScriptedPlayer& Player() const { return player_; }
    int Steps() const { return steps_; }
    int FramesDrawn() const { return frames_drawn_; }
    const std::vector<std::string>& Shots() const { return shots_; }
    const platform::HeadlessHost::CapturedFrame& Frame(const std::string& name) {
        return frames_[name];
    }

  private:
    void CountSceneSteps() {
        const int scene = SceneManager::sceneEntered != 0 ? SceneManager::currentScene : -1;
        if (scene != scene_) {
            scene_ = scene;
            scene_steps_ = 0;
        }
        ++scene_steps_;
    }

    // The picture to keep from this frame, if any: each scene some time after it appeared, and
    // the result once it is fully shown.
    const char* DueShot() {
        struct Wanted {
            int scene;
            int step;
            const char* name;
        };
        static constexpr Wanted kWanted[] = {{kSceneTitle, 40, "title"},
                                             {kSceneIntro, 120, "intro"},
                                             {kSceneGame, 30 * 62, "round"},
                                             {kSceneRanking, 127, "ranking"}};
        for (const Wanted& w : kWanted) {
            if (scene_ == w.scene && scene_steps_ >= w.step && !Taken(w.name)) {
                return w.name;
            }
        }
        if (scene_ == kSceneNameEntry) {
            // The name typed, before OK.
            auto* entry = dynamic_cast<NameEntryScene*>(Scenes().SceneAt(kSceneNameEntry));
            if (entry->Entry().count() == 6 && !entry->Entry().done() && !Taken("name_entry")) {
                return "name_entry";
            }
        }
        if (scene_ == kSceneGame) {
            auto* game = dynamic_cast<GameScene*>(Scenes().SceneAt(kSceneGame));
            if (game->ResultPhase() == 1 && game->PhaseCounter() == 255 && !Taken("result")) {
                return "result";
            }
        }
        return nullptr;
    }
    bool Taken(const std::string& name) const {
        return std::find(shots_.begin(), shots_.end(), name) != shots_.end();
    }

    platform::HeadlessHost& host_;
    ScriptedPlayer player_;
    int steps_ = 0;
    int passes_ = 0;
    int frames_drawn_ = 0;
    int scene_ = -1;
    int scene_steps_ = 0;
    std::vector<std::string> shots_;
    std::map<std::string, platform::HeadlessHost::CapturedFrame> frames_;
};

// Share of a frame's pixels within a few steps of an RGB colour.
double ShareOf(const platform::HeadlessHost::CapturedFrame& frame, std::uint32_t rgb) {
    if (frame.pixels.empty()) {
        return 0.0;
    }
    int n = 0;
    for (std::uint32_t p : frame.pixels) {
        bool near = true;
        for (int shift : {0, 8, 16}) {
            const int d =
                static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
            near = near && d >= -3 && d <= 3;
        }
        n += near;
    }
    return static_cast<double>(n) / static_cast<double>(frame.pixels.size());
}

TEST(FullGameReplay, TitleIntroRoundNameEntryRankingAndBackToExit) {
    PrivateRunDir run_dir("full_game_replay");
    const std::string score_path = "data/score.txt";
    const std::string old_table = "CHAMPION,99999999\nRUNNERUP,5000\n        ,0\n";
    fs::create_directories(kFramesDir);
    { std::ofstream(score_path, std::ios::binary) << old_table; }

    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    host.QueueMessageBoxAnswer(platform::kIdNo);
    GameResult().SetNewEntry(0);

    int status = -1;
    {
        ReplayApplication app(host);
        status = RunTirowan(platform::ProgramInstance(), app);

        const ScriptedPlayer& player = app.Player();
        EXPECT_EQ(status, 0);
        const std::vector<int> expected = {kSceneTitle,     kSceneIntro,   kSceneGame,
                                           kSceneNameEntry, kSceneRanking, kSceneTitle};
        EXPECT_EQ(player.Visited(), expected);
        EXPECT_GT(player.Throws(), 20);
        // The player keeps the core alive for the whole round.
        EXPECT_EQ(player.RoundEnd(), EndState::TimeOver);
        EXPECT_GT(player.RoundTotal(), 0);
        EXPECT_EQ(player.NameHandedOver(), "REPLAY  ");
        EXPECT_EQ(GameResult().GetScore(), player.RoundTotal());
        EXPECT_STREQ(GameResult().GetName(), "REPLAY  ");
        // The ranking read the three old lines and added the round.
        EXPECT_EQ(player.RankingRowsOnEntry(), 4);
        // At least 180 s of play at 16 ms a step.
        EXPECT_GT(app.Steps(), 180 * 1000 / 16);
        EXPECT_LT(app.Steps(), ReplayApplication::kStepLimit);
        const std::vector<std::string> shots = {"title",  "intro",      "round",
                                                "result", "name_entry", "ranking"};
        EXPECT_EQ(app.Shots(), shots);

        // What the pictures show: the title's pale yellow, the game's picture, the menus'
        // orange under their texts.
        EXPECT_GT(ShareOf(app.Frame("title"), 0xFFFF80), 0.3);
        EXPECT_LT(ShareOf(app.Frame("round"), 0xFFFF80), 0.01);
        EXPECT_GT(ShareOf(app.Frame("name_entry"), 0xFFC040), 0.5);
        EXPECT_LT(ShareOf(app.Frame("name_entry"), 0xFFC040), 0.97);
        EXPECT_GT(ShareOf(app.Frame("ranking"), 0xFFC040), 0.5);
        EXPECT_LT(ShareOf(app.Frame("ranking"), 0xFFC040), 0.97);
        EXPECT_LT(ShareOf(app.Frame("result"), 0x000000), 0.9);

        const auto shown = host.MessageBoxesShown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "フルスクリーンで起動しますか？");
        EXPECT_EQ(shown[0].caption, "質問");
        EXPECT_EQ(shown[0].answer, platform::kIdNo);
        EXPECT_FALSE(host.CursorVisible());

        // The file holds the old table and the new line, highest first.
        const std::string expected_file =
            "CHAMPION,99999999\n" +
            (player.RoundTotal() > 5000
                 ? "REPLAY  ," + std::to_string(player.RoundTotal()) + "\nRUNNERUP,5000\n"
                 : "RUNNERUP,5000\nREPLAY  ," + std::to_string(player.RoundTotal()) + "\n") +
            "        ,0\n";
        EXPECT_EQ(ReadFile(score_path), expected_file);
    }
    platform::SetCurrentHost(nullptr);
}

}  // namespace
}  // namespace tirowan
