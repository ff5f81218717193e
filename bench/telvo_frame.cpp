// The busiest Play frames of telvo, set up by playing the stages without drawing:
// - stage 5's boss about 300 frames into its third form, with its four emitters firing;
// - Zozi's fireball bursting into its pellets over stage 3's largest crowd;
// - Zadu's first column of a slash over the same crowd;
// - a bomb clearing stage 5's screen of bullets under its cover.
// Each scene is timed twice: the rules alone (no device: every draw is skipped) and the whole
// frame drawn by the software device (clear, the Play scene, end of scene; no present). The
// tables are put back before every iteration, outside the timing. Flat test pictures stand in
// for the game's, so every sprite is drawn opaque and whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "platform/window.h"
#include "play_scene.h"
#include "run_state.h"
#include "transitions.h"

namespace {

using namespace telvo;
namespace image = platform::image;

void WriteFlat(const std::string& file, int width, int height, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    const image::PixelsView view{pixels.data(), width, height, width};
    std::vector<std::uint8_t> bytes;
    const bool ok = file.ends_with(".dds")
                        ? image::EncodeDds(view, image::DdsFormat::A8R8G8B8, &bytes)
                        : image::EncodeBmp(view, 24, &bytes);
    if (!ok || !image::WriteFileBytes(file, bytes)) {
        std::abort();
    }
}

// A window and a device with the Play scene's pictures, in a directory of its own.
class Screen {
  public:
    Screen() : host_(std::make_unique<platform::HeadlessHost>()) {
        platform::SetCurrentHost(host_.get());
        dir_ = std::filesystem::temp_directory_path() / ("telvo_frame_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        WriteFlat("shooting_bullet1.dds", 512, 64, 0xFFFF4080);
        WriteFlat("anm01.dds", 512, 256, 0xFFFFC000);
        WriteFlat("anm02.dds", 512, 128, 0xFFFF8000);
        WriteFlat("statusbar.bmp", 160, 480, 0xFF203040);
        WriteFlat("life_bomb.bmp", 64, 32, 0xFFFFFFFF);
        WriteFlat("shooting_player.dds", 256, 256, 0xFF80FF80);
        WriteFlat("shooting_enemy.dds", 512, 512, 0xFF8080FF);
        WriteFlat("shooting_mapset.bmp", 240, 48, 0xFF102010);
        WriteFlat("blackout.dds", 64, 32, 0xFF000000);
        platform::WindowClass wc;
        wc.procedure = platform::DefWindowProc;
        wc.class_name = "TelvoFrameBench";
        platform::RegisterClassEx(wc);
        window_ = platform::CreateWindowEx(0, "TelvoFrameBench", "Telvo",
                                           platform::kWsVisible | platform::kWsSysMenu, 0, 0, 646,
                                           512, nullptr, nullptr);
        drawn_ = std::make_unique<RunState>();
        bare_ = std::make_unique<RunState>();
        FillTrigTables(drawn_->trig);
        FillTrigTables(bare_->trig);
        if (!drawn_->graphics.CreateDeviceAndAssets(window_)) {
            std::abort();
        }
    }
    ~Screen() {
        drawn_->graphics.Release();
        platform::DestroyWindow(window_);
        platform::SetCurrentHost(nullptr);
        std::filesystem::remove_all(dir_);
    }
    RunState& Run(bool drawn) { return drawn ? *drawn_ : *bare_; }
    void Frame(RunState& run) {
        gfx::Device* device = run.graphics.Device();
        if (device != nullptr) {
            device->Clear(0, nullptr, gfx::kClearTarget, 0xFF000000, 0.0f, 0);
            device->BeginScene();
        }
        RunPlayScene(run);
        if (device != nullptr) {
            device->EndScene();
        }
    }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    std::filesystem::path dir_;
    platform::WindowHandle window_ = nullptr;
    std::unique_ptr<RunState> drawn_;
    std::unique_ptr<RunState> bare_;
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

// A run's tables and stage state, taken from a simulated stage.
struct Snapshot {
    RunTables tables;
    StageState stage;
};

int LiveEnemies(const RunTables& t) {
    int live = 0;
    for (std::size_t s = 0; s < kEnemySlots; ++s) {
        live += t.enemies.type[s] >= 1 && t.enemies.hp[s] >= 1 ? 1 : 0;
    }
    return live;
}

int LiveBullets(const RunTables& t) {
    int live = 0;
    for (const auto& row : t.enemy_bullets->type) {
        for (const std::int32_t type : row) {
            live += type >= 1 && type <= 99 ? 1 : 0;
        }
    }
    return live;
}

// Plays a stage without drawing and without the player's fire; the player stands low in the
// field and takes no hits. `frame` runs once per Play frame and may change the run.
template <typename Each>
Snapshot Simulate(std::int32_t stage, std::int32_t character, int frames, Each each) {
    RunState& run = TheScreen().Run(false);
    ResetRunTables(run);
    platform::crt::srand(7);
    run.tables.player.character = character;
    run.tables.player.stage = stage;
    SetUpRunTables(run.tables);
    run.tables.player.running = 1;
    run.tables.player_speed = 3.0f;
    for (int f = 0; f < frames; ++f) {
        run.tables.player.x = 240.0f;
        run.tables.player.y = 440.0f;
        run.tables.invulnerability = 30;
        if (!each(run)) {
            break;
        }
        RunPlayScene(run);
    }
    return {run.tables, run.stage};
}

// Stage 5's boss driven into its third form, then about 300 frames of it and its four emitters.
Snapshot ThirdForm() {
    int third_form_frames = 0;
    return Simulate(5, kRez, 2000, [&](RunState& run) {
        EnemyTable& e = run.tables.enemies;
        if (e.type[0] == 47 && e.age[0] > 1) {
            e.hp[0] = 1199;  // to the second form
        } else if (e.type[0] == 48 && e.age[0] > 1) {
            e.hp[0] = 999;  // to the third
        } else if (e.type[0] == 49) {
            ++third_form_frames;
        }
        return third_form_frames < 300;
    });
}

// Stage 3 at the frame with the most enemies alive in its first 1800 frames.
Snapshot Stage3Crowd() {
    int best = 0;
    int best_frame = 0;
    int frame = 0;
    Simulate(3, kZozi, 1800, [&](RunState& run) {
        const int live = LiveEnemies(run.tables);
        if (live > best) {
            best = live;
            best_frame = frame;
        }
        ++frame;
        return true;
    });
    frame = 0;
    return Simulate(3, kZozi, best_frame, [&](RunState&) { return ++frame <= best_frame; });
}

Snapshot BulletScreen() {
    return ThirdForm();
}

// The player below the crowd's lowest enemy, so the weapons reach the crowd.
Snapshot UnderTheCrowd(std::int32_t character) {
    Snapshot s = Stage3Crowd();
    RunTables& t = s.tables;
    std::size_t lowest = 0;
    for (std::size_t e = 0; e < kEnemySlots; ++e) {
        if (t.enemies.type[e] >= 1 && t.enemies.hp[e] >= 1 && t.enemies.y[e] >= 0 &&
            t.enemies.x[e] >= 0 && t.enemies.x[e] <= 480 && t.enemies.y[e] > t.enemies.y[lowest]) {
            lowest = e;
        }
    }
    t.player.character = character;
    t.player.x = static_cast<float>(t.enemies.x[lowest]);
    t.player.y = static_cast<float>(std::min(t.enemies.y[lowest] + 150, 470));
    return s;
}

// Stage 4: the ground, the player and the panel only.
Snapshot EmptyField() {
    return Simulate(4, kZozi, 10, [](RunState&) { return true; });
}

Snapshot ZoziBurst() {
    Snapshot s = UnderTheCrowd(kZozi);
    RunTables& t = s.tables;
    // A fireball 38 frames after its throw, 40 above the player: this frame bursts it.
    const auto ball = static_cast<std::size_t>(t.shots.write_index);
    t.weapons.fireball_slot = t.shots.write_index;
    t.shots.type[ball] = 4;
    t.shots.angle[ball] = 270;
    t.shots.x[ball] = static_cast<std::int32_t>(t.player.x);
    t.shots.y[ball] = static_cast<std::int32_t>(t.player.y) - 100;
    t.shots.write_index += 1;
    t.player.fireball_fuse = 39;
    t.weapons.fire_counter = 40;
    return s;
}

Snapshot ZaduSlash() {
    Snapshot s = UnderTheCrowd(kZadu);
    s.tables.weapons.fire_counter = 30;  // the first column this frame
    return s;
}

Snapshot Bomb() {
    Snapshot s = ThirdForm();
    s.tables.player.bombs = 2;
    return s;
}

struct Scene {
    Snapshot (*make)();
    bool fire;  // Z held
    bool bomb;  // X just pressed
};

int ShotsOfTypes(const RunTables& t, std::int32_t low, std::int32_t high) {
    int count = 0;
    for (const std::int32_t type : t.shots.type) {
        count += type >= low && type <= high ? 1 : 0;
    }
    return count;
}

void PlayFrame(benchmark::State& state, const Scene& scene, bool drawn) {
    Screen& screen = TheScreen();
    RunState& run = screen.Run(drawn);
    const Snapshot start = scene.make();
    for (auto _ : state) {
        state.PauseTiming();
        run.tables = start.tables;
        run.stage = start.stage;
        run.latch.Set(kLatchZ, scene.fire ? kLatchHandled : kLatchUpState);
        run.latch.Set(kLatchX, scene.bomb ? kLatchPressed : kLatchUpState);
        state.ResumeTiming();
        screen.Frame(run);
    }
    state.counters["enemies"] = LiveEnemies(start.tables);
    state.counters["bullets_before"] = LiveBullets(start.tables);
    state.counters["bullets_after"] = LiveBullets(run.tables);
    state.counters["shots_after"] = ShotsOfTypes(run.tables, 1, 99);
    state.counters["sparks_after"] = ShotsOfTypes(run.tables, 100, 109);
}

const Scene kEmptyField{EmptyField, false, false};
const Scene kBulletScreen{BulletScreen, false, false};
const Scene kZoziBurst{ZoziBurst, true, false};
const Scene kZaduSlash{ZaduSlash, true, false};
const Scene kBomb{Bomb, false, true};

void Register() {
    struct Named {
        const char* name;
        const Scene* scene;
    };
    for (const Named n : {Named{"empty_field", &kEmptyField},
                          Named{"bullet_screen", &kBulletScreen}, Named{"zozi_burst", &kZoziBurst},
                          Named{"zadu_slash", &kZaduSlash}, Named{"bomb", &kBomb}}) {
        for (const bool drawn : {false, true}) {
            const std::string name =
                std::string("telvo_play/") + n.name + (drawn ? "/update_and_render" : "/update");
            benchmark::RegisterBenchmark(
                name.c_str(),
                [scene = n.scene, drawn](benchmark::State& s) { PlayFrame(s, *scene, drawn); })
                ->Unit(benchmark::kMicrosecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
