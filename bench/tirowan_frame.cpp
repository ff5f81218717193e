// The busiest frames of a tirowan round on the software device, against the 16 ms step:
// - an empty field (background, core, panels: the floor every frame pays);
// - a crowded field: 96 enemies of every kind with the bomb flying through, seven of them
//   exploding (their flashes grow to 320 or 640 pixels, drawn twice, additively, filtered),
//   and the same field with the bomb at rest and no explosion;
// - the GAME OVER burst: the same field frozen with all 23 burst flashes on screen.
// Each times one step's update plus one frame's drawing; the crowd also each part alone.
// Runs in the game's run directory (its pictures): TIROWAN_RUN_DIR or the path built in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "framework/app_window.h"
#include "framework/graphics_system.h"
#include "game_scene.h"
#include "platform/crt.h"
#include "platform/headless_host.h"

namespace {

using tirowan::EnemyKind;

class Round {
  public:
    Round() : host_(std::make_unique<platform::HeadlessHost>()) {
        platform::SetCurrentHost(host_.get());
        const char* dir = std::getenv("TIROWAN_RUN_DIR");
        if (chdir(dir != nullptr ? dir : TIROWAN_RUN_DIR) != 0) {
            std::abort();
        }
        window_ = std::make_unique<framework::AppWindow>();
        const platform::WindowHandle handle =
            window_->Create(0, 0, 646, 512, platform::ProgramInstance(),
                            framework::kWindowClassName, "Tirowan", framework::MainWindowProc);
        graphics_ = std::make_unique<framework::GraphicsSystem>();
        graphics_->Init(handle, platform::ProgramInstance(), 640, 480);
        scene_ = std::make_unique<tirowan::GameScene>();
        scene_->Load(graphics_.get(), &index_);
    }
    ~Round() {
        scene_.reset();
        graphics_.reset();
        window_.reset();
        platform::SetCurrentHost(nullptr);
    }

    // A fresh round past its fade-in, no enemies.
    void Empty() {
        platform::crt::srand(1);
        scene_->Enter();
        for (int i = 0; i < 256; ++i) {
            Step();
            scene_->Enemies().Clear();
        }
    }

    // A fresh round past its fade-in with 96 enemies: twelve of every kind, the cores included,
    // spread on rings; the first of each group struck down and exploding (seven kills at once).
    void Crowd(bool explosions = true) {
        platform::crt::srand(1);
        scene_->Enter();
        for (int i = 0; i < 256; ++i) {
            Step();
            scene_->Enemies().Clear();
        }
        tirowan::EnemyManager& enemies = scene_->Enemies();
        const EnemyKind kinds[] = {EnemyKind::Enemy01,   EnemyKind::Enemy02, EnemyKind::Enemy03,
                                   EnemyKind::Enemy04,   EnemyKind::Enemy05, EnemyKind::BigEnemy01,
                                   EnemyKind::BigEnemy02};
        int n = 0;
        for (EnemyKind kind : kinds) {
            for (int i = 0; i < 12; ++i, ++n) {
                const double a = n * 0.0747998;
                const double r = 120.0 + (n % 5) * 40.0;
                enemies.Group(kind).Spawn(320 + r * std::cos(a), 240 + r * std::sin(a));
            }
        }
        for (int i = 0; i < 12; ++i) {
            enemies.Group(EnemyKind::BigEnemy02Core).SpawnWithDirection(100 + i * 40, 60, 0.0, 0.5);
        }
        for (EnemyKind kind : kinds) {
            int k = 0;
            for (const auto& enemy : enemies.Group(kind).Enemies()) {
                if (explosions && k++ == 0) {
                    enemy->Damage(999);
                }
            }
        }
        if (explosions) {
            scene_->GetBomb().Launch(420, 300, 20.0, 14.0);
        }
        Step();  // the seven explosions start
    }

    // The crowd with its explosions half grown.
    void CrowdMidExplosion() {
        Crowd();
        for (int i = 0; i < 30; ++i) {
            Step();
        }
    }

    // The crowd with the core just destroyed: the GAME OVER burst runs from here.
    void Burst() {
        Crowd();
        Step();
        scene_->Core().SetHp(0);
        Step();
        // Let the burst add its flashes so all 23 are on screen together.
        for (int i = 0; i < 115; ++i) {
            Step();
        }
    }

    void Step() {
        host_->AdvanceTime(16);
        scene_->Update();
    }
    void Draw() {
        platform::gfx::Device* device = graphics_->GetDevice();
        device->BeginScene();
        scene_->Draw();
        device->EndScene();
        framework::PresentOrReset(*graphics_);
    }
    tirowan::GameScene& Scene() { return *scene_; }

  private:
    std::unique_ptr<platform::HeadlessHost> host_;
    std::unique_ptr<framework::AppWindow> window_;
    std::unique_ptr<framework::GraphicsSystem> graphics_;
    std::unique_ptr<tirowan::GameScene> scene_;
    int index_ = 4;
};

Round& Shared() {
    static Round round;
    return round;
}

// Rebuilds the field every 40 iterations, outside the timing, so the timed frames stay as busy
// (explosions grow over their first 40 steps and are not yet spent).
enum class Field { kEmpty, kCrowdNoExplosion, kCrowd, kCrowdMidExplosion, kBurst };

void Build(Round& round, Field field) {
    switch (field) {
        case Field::kEmpty:
            round.Empty();
            break;
        case Field::kCrowdNoExplosion:
            round.Crowd(false);
            break;
        case Field::kCrowd:
            round.Crowd();
            break;
        case Field::kCrowdMidExplosion:
            round.CrowdMidExplosion();
            break;
        case Field::kBurst:
            round.Burst();
            break;
    }
}

template <typename Body>
void Frames(benchmark::State& state, Field field, Body body) {
    Round& round = Shared();
    int since = 0;
    Build(round, field);
    for (auto _ : state) {
        if (++since == 40) {
            state.PauseTiming();
            Build(round, field);
            since = 0;
            state.ResumeTiming();
        }
        body(round);
    }
    state.counters["enemies"] = round.Scene().Enemies().EnemyCount();
    state.counters["flashes"] = static_cast<double>(round.Scene().Flashes().Flashes().size());
}

void BM_EmptyFieldStepAndFrame(benchmark::State& state) {
    Frames(state, Field::kEmpty, [](Round& r) {
        r.Step();
        r.Draw();
    });
}
void BM_CrowdedNoExplosionStepAndFrame(benchmark::State& state) {
    Frames(state, Field::kCrowdNoExplosion, [](Round& r) {
        r.Step();
        r.Draw();
    });
}
void BM_CrowdedStepAndFrame(benchmark::State& state) {
    Frames(state, Field::kCrowd, [](Round& r) {
        r.Step();
        r.Draw();
    });
}
void BM_CrowdedStepOnly(benchmark::State& state) {
    Frames(state, Field::kCrowd, [](Round& r) { r.Step(); });
}
void BM_CrowdedFrameOnlyMidExplosion(benchmark::State& state) {
    Frames(state, Field::kCrowdMidExplosion, [](Round& r) { r.Draw(); });
}
void BM_GameOverBurstStepAndFrame(benchmark::State& state) {
    Frames(state, Field::kBurst, [](Round& r) {
        r.Step();
        r.Draw();
    });
}

constexpr int kRepetitions = 9;

BENCHMARK(BM_EmptyFieldStepAndFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CrowdedNoExplosionStepAndFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CrowdedStepAndFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CrowdedStepOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CrowdedFrameOnlyMidExplosion)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GameOverBurstStepAndFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
