// The busiest Play frames of telvo, set up directly in the run tables:
// - a screen of enemy bullets (about 1 400 live, as a boss's last form with its emitters keeps);
// - Zozi's fireball bursting into its pellets over a crowd of enemies and bullets;
// - Zadu's first column of a slash over the same crowd;
// - a bomb clearing a full screen of bullets under its cover.
// Each scene is timed twice: the rules alone (no device: every draw is skipped) and the whole
// frame drawn by the software device (clear, the Play scene, end of scene; no present). The
// tables are put back before every iteration, outside the timing. Flat test pictures stand in
// for the game's, so every sprite is drawn opaque and whole.
#include <benchmark/benchmark.h>
#include <unistd.h>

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

int R(int n) {
    return platform::crt::rand() % n;
}

RunTables Running(std::int32_t character) {
    RunTables t;
    t.player.character = character;
    t.player.stage = 5;
    SetUpRunTables(t);
    t.player.running = 1;
    t.player.x = 240.0f;
    t.player.y = 420.0f;
    t.player_speed = 3.0f;
    t.invulnerability = 30;  // bullets on the player burst without ending the scene
    return t;
}

// Live bullets over the field in the rings of `rows` enemies, as a volley-a-frame boss leaves.
void ScatterBullets(RunTables& t, int count, int rows) {
    static constexpr std::int32_t kTypes[] = {3, 28, 36, 1, 2, 15, 17};
    platform::crt::srand(7);
    EnemyBulletPool& pool = *t.enemy_bullets;
    for (int i = 0; i < count; ++i) {
        const auto row = static_cast<std::size_t>(i % rows);
        const auto slot = static_cast<std::size_t>(t.enemies.bullet_next[row]++);
        pool.type[row][slot] = kTypes[R(7)];
        pool.x[row][slot] = R(480);
        pool.y[row][slot] = R(480);
        pool.angle[row][slot] = static_cast<float>(R(3600)) / 10.0f;
    }
}

// Stage 3's busiest stretch: twenty ordinary enemies over the top half.
void Crowd(RunTables& t) {
    static constexpr std::int32_t kKinds[] = {15, 16, 17, 68, 69};
    for (int i = 0; i < 20; ++i) {
        const auto s = static_cast<std::size_t>(i);
        t.enemies.type[s] = kKinds[i % 5];
        t.enemies.hp[s] = 100000 - 1;  // never killed while timed
        t.enemies.x[s] = 30 + 22 * i;
        t.enemies.y[s] = 40 + (i % 4) * 45;
    }
}

// A volley of rapid flames every ten frames for the last second: about 20 shots alive.
void ShotsInFlight(RunTables& t, int count) {
    for (int i = 0; i < count; ++i) {
        PlayerShotRing& r = t.shots;
        const auto s = static_cast<std::size_t>(r.write_index++);
        r.type[s] = 1 + i % 3;
        r.angle[s] = i % 3 == 0 ? 270 : i % 3 == 1 ? 255 : 285;
        r.x[s] = 240 + (i % 3 - 1) * 8;
        r.y[s] = 400 - 20 * i;
    }
}

RunTables BulletScreen() {
    RunTables t = Running(kRez);
    ScatterBullets(t, 1400, 8);
    return t;
}

RunTables ZoziBurst() {
    RunTables t = Running(kZozi);
    Crowd(t);
    ScatterBullets(t, 400, 20);
    ShotsInFlight(t, 20);
    // A fireball 38 frames after its throw: this frame's weapons step bursts it.
    t.weapons.fireball_slot = t.shots.write_index;
    t.shots.type[static_cast<std::size_t>(t.shots.write_index)] = 4;
    t.shots.angle[static_cast<std::size_t>(t.shots.write_index)] = 270;
    t.shots.x[static_cast<std::size_t>(t.shots.write_index)] = 240;
    t.shots.y[static_cast<std::size_t>(t.shots.write_index)] = 140;
    t.shots.write_index += 1;
    t.player.fireball_fuse = 39;
    t.weapons.fire_counter = 40;
    return t;
}

RunTables ZaduSlash() {
    RunTables t = Running(kZadu);
    Crowd(t);
    ScatterBullets(t, 400, 20);
    t.weapons.fire_counter = 30;  // the first column this frame
    return t;
}

RunTables Bomb() {
    RunTables t = BulletScreen();
    t.player.bombs = 2;
    return t;
}

struct Scene {
    RunTables (*make)();
    bool fire;  // Z held
    bool bomb;  // X just pressed
};

int LiveBullets(const RunTables& t) {
    int live = 0;
    for (const auto& row : t.enemy_bullets->type) {
        for (const std::int32_t type : row) {
            live += type >= 1 && type <= 99 ? 1 : 0;
        }
    }
    return live;
}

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
    const RunTables start = scene.make();
    for (auto _ : state) {
        state.PauseTiming();
        run.tables = start;
        run.latch.Set(kLatchZ, scene.fire ? kLatchHandled : kLatchUpState);
        run.latch.Set(kLatchX, scene.bomb ? kLatchPressed : kLatchUpState);
        state.ResumeTiming();
        screen.Frame(run);
    }
    state.counters["bullets_before"] = LiveBullets(start);
    state.counters["bullets_after"] = LiveBullets(run.tables);
    state.counters["shots_after"] = ShotsOfTypes(run.tables, 1, 99);
    state.counters["sparks_after"] = ShotsOfTypes(run.tables, 100, 109);
}

const Scene kBulletScreen{BulletScreen, false, false};
const Scene kZoziBurst{ZoziBurst, true, false};
const Scene kZaduSlash{ZaduSlash, true, false};
const Scene kBomb{Bomb, false, true};

void Register() {
    struct Named {
        const char* name;
        const Scene* scene;
    };
    for (const Named n : {Named{"bullet_screen", &kBulletScreen}, Named{"zozi_burst", &kZoziBurst},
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
