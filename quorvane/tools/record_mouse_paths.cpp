// Records a mouse path for every stage: a pilot steers the player magnet through the real scene
// on the headless host (a run of stages 1 to 10), and the relative motion it gave in each Play
// frame is written as the stage's path file. The replay tests play these files back.
//
// The pilot plans the ball's way on the cell grid (to a large N magnet with the S pole, back to
// a large S magnet with the N pole), keeping clear of walls, spikes and small magnets, and puts
// the player magnet a little ahead of the ball (pulling) or behind it (pushing).
//
// Usage: record_mouse_paths <run directory with image/ and map/> [<output directory>]
// RECORD_TRACE=1 prints the ball every 30 frames; RECORD_SHOTS=<dir> saves a frame every 150.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "magnet_ball.h"
#include "player_magnet.h"
#include "stage_map_file.h"
#include "stage_replay.h"
#include "tile_kind.h"

namespace quorvane::testing {
namespace {

constexpr int kN = kGridSize;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Grid {
    std::vector<double> v = std::vector<double>(kN * kN, kInf);
    double& at(int c, int r) { return v[static_cast<std::size_t>(c * kN + r)]; }
    double get(int c, int r) const {
        if (c < 0 || r < 0 || c >= kN || r >= kN) {
            return kInf;
        }
        return v[static_cast<std::size_t>(c * kN + r)];
    }
};

class Pilot {
  public:
    explicit Pilot(const StageMapData& map) : map_(map) {
        for (std::uint8_t pole : {kPoleS, kPoleN}) {
            BuildField(pole);
        }
    }

    MouseStep Steer(const TimeAttackScene& scene) {
        const MagnetBall& ball = scene.Ball();
        const PlayerMagnet& magnet = scene.Magnet();
        const std::uint8_t pole = ball.pole;
        const Grid& field = pole == kPoleS ? to_n_ : to_s_;
        const double bx = ball.x + ball.vx;
        const double by = ball.y + ball.vy;
        // The aim: the farthest cell of the descent, up to six cells on, in a clear line.
        int c = CellOf(bx);
        int r = CellOf(by);
        double aim_x = 8 + 16 * c;
        double aim_y = 8 + 16 * r;
        const Goal goal = NearestGoal(pole == kPoleS ? kPoleN : kPoleS, bx, by);
        if (std::hypot(goal.x - bx, goal.y - by) < 72 && Clear(pole, bx, by, goal.x, goal.y)) {
            aim_x = goal.x;
            aim_y = goal.y;
        } else {
            for (int step = 0; step < 6; ++step) {
                int best_c = c;
                int best_r = r;
                double best = field.get(c, r);
                for (int dc = -1; dc <= 1; ++dc) {
                    for (int dr = -1; dr <= 1; ++dr) {
                        const double d = field.get(c + dc, r + dr);
                        if (d < best) {
                            best = d;
                            best_c = c + dc;
                            best_r = r + dr;
                        }
                    }
                }
                if (best_c == c && best_r == r) {
                    break;
                }
                c = best_c;
                r = best_r;
                if (!Clear(pole, bx, by, 8 + 16 * c, 8 + 16 * r)) {
                    break;
                }
                aim_x = 8 + 16 * c;
                aim_y = 8 + 16 * r;
            }
        }
        double ux = aim_x - bx;
        double uy = aim_y - by;
        const double len = std::hypot(ux, uy);
        if (len < 1e-9) {
            ux = 1;
            uy = 0;
        } else {
            ux /= len;
            uy /= len;
        }
        // Pull from ahead with the S pole, push from behind with the N pole.
        const double side = pole == kPoleS ? 1.0 : -1.0;
        double target_x = bx;
        double target_y = by;
        for (double reach : {40.0, 28.0, 20.0, 12.0}) {
            target_x = bx + side * reach * ux;
            target_y = by + side * reach * uy;
            if (!BlocksMagnet(target_x, target_y)) {
                break;
            }
        }
        int dx = static_cast<int>(std::lround(target_x - magnet.GetX()));
        int dy = static_cast<int>(std::lround(target_y - magnet.GetY()));
        dx = std::clamp(dx, -15, 15);
        dy = std::clamp(dy, -15, 15);
        return {dx, dy};
    }

  private:
    struct Goal {
        double x = 0;
        double y = 0;
    };

    int Tile(int c, int r) const {
        if (c < 0 || r < 0 || c >= kN || r >= kN) {
            return kWall;
        }
        return map_.cells[c][r];
    }
    // Any tile that bounces, stops or kills the ball is no way for it.
    bool BallBlocked(std::uint8_t pole, int c, int r) const {
        return BallContactWith(Tile(c, r), pole) != BallContact::kPasses;
    }
    bool BlocksMagnet(double x, double y) const { return HoldsMagnet(Tile(CellOf(x), CellOf(y))); }
    bool Clear(std::uint8_t pole, double x0, double y0, double x1, double y1) const {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 4) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double x = x0 + (x1 - x0) * i / steps;
            const double y = y0 + (y1 - y0) * i / steps;
            for (double ox : {-6.0, 6.0}) {
                for (double oy : {-6.0, 6.0}) {
                    const int c = CellOf(x + ox);
                    const int r = CellOf(y + oy);
                    // Also no aim across a MagnetWall: the player magnet could not follow.
                    if (BallBlocked(pole, c, r) || Tile(c, r) == kMagnetWall) {
                        return false;
                    }
                }
            }
        }
        return true;
    }
    Goal NearestGoal(std::uint8_t goal_pole, double x, double y) const {
        Goal best;
        double best_d = kInf;
        for (const StageMagnet& m : map_.magnets) {
            const double d = std::hypot(m.x - x, m.y - y);
            if (m.large && m.pole == goal_pole && d < best_d) {
                best_d = d;
                best = {static_cast<double>(m.x), static_cast<double>(m.y)};
            }
        }
        return best;
    }
    // Cost of a cell for the ball with this pole: dearer near anything that bounces or kills,
    // near small magnets and on cells the player magnet cannot follow onto.
    double CellCost(std::uint8_t pole, int c, int r) const {
        int clearance = 4;
        for (int d = 1; d < 4 && clearance == 4; ++d) {
            for (int dc = -d; dc <= d; ++dc) {
                for (int dr = -d; dr <= d; ++dr) {
                    if (BallBlocked(pole, c + dc, r + dr)) {
                        clearance = std::min(clearance, d);
                    }
                }
            }
        }
        double cost = 1.0 + (clearance == 1 ? 12.0 : clearance == 2 ? 3.0 : 0.0);
        for (const StageMagnet& m : map_.magnets) {
            const int mc = m.x / kCellSize;
            const int mr = m.y / kCellSize;
            const int d = std::max(std::abs(mc - c), std::abs(mr - r));
            if (!m.large && d <= 2) {
                cost += 8.0;
            }
            // Large magnets of the goal's other kind push the ball off its way.
            if (m.large && m.pole == pole && d <= 3) {
                cost += 4.0;
            }
        }
        if (Tile(c, r) == kMagnetWall) {
            cost += 200.0;  // the player magnet cannot follow the ball through it
        }
        return cost;
    }
    void BuildField(std::uint8_t pole) {
        Grid& field = pole == kPoleS ? to_n_ : to_s_;
        const std::uint8_t goal_pole = pole == kPoleS ? kPoleN : kPoleS;
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        for (const StageMagnet& m : map_.magnets) {
            if (m.large && m.pole == goal_pole) {
                const int c = m.x / kCellSize;
                const int r = m.y / kCellSize;
                field.at(c, r) = 0;
                open.push({0.0, c * kN + r});
            }
        }
        while (!open.empty()) {
            const auto [d, id] = open.top();
            open.pop();
            const int c = id / kN;
            const int r = id % kN;
            if (d > field.get(c, r)) {
                continue;
            }
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const int nc = c + dc;
                    const int nr = r + dr;
                    if ((dc == 0 && dr == 0) || BallBlocked(pole, nc, nr) ||
                        (dc != 0 && dr != 0 &&
                         (BallBlocked(pole, c + dc, r) || BallBlocked(pole, c, r + dr)))) {
                        continue;
                    }
                    const double nd =
                        d + CellCost(pole, nc, nr) * (dc != 0 && dr != 0 ? 1.4142 : 1.0);
                    if (nd < field.get(nc, nr)) {
                        field.at(nc, nr) = nd;
                        open.push({nd, nc * kN + nr});
                    }
                }
            }
        }
    }

    const StageMapData& map_;
    Grid to_n_;
    Grid to_s_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace
}  // namespace quorvane::testing

int main(int argc, char** argv) {
    using namespace quorvane;
    using namespace quorvane::testing;
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: record_mouse_paths <run directory> [<output directory>]\n");
        return 2;
    }
    const std::string out_dir = argc > 2 ? argv[2] : "";
    std::remove("save.dat");
    std::remove("ranking.dat");
    SceneDriver driver;
    if (!driver.StartRun()) {
        std::fprintf(stderr, "the run did not start\n");
        return 1;
    }
    int failures = 0;
    double total = 0;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        StageMapData map;
        ParseStageMap(ReadAll("map/stage" + std::to_string(stage) + ".txt"), &map);
        Pilot pilot(map);
        MousePath path;
        const bool trace = std::getenv("RECORD_TRACE") != nullptr;
        const int frames = driver.PlayStage([&](const TimeAttackScene& scene) {
            path.push_back(pilot.Steer(scene));
            if (trace && path.size() % 30 == 0) {
                std::printf("  %zu: ball %.0f,%.0f pole %d dying %d magnet %d,%d\n", path.size(),
                            scene.Ball().x, scene.Ball().y, scene.Ball().pole, scene.Ball().dying,
                            scene.Magnet().GetX(), scene.Magnet().GetY());
            }
            if (const char* shots = std::getenv("RECORD_SHOTS");
                shots != nullptr && path.size() % 150 == 0) {
                driver.host.SaveLastFramePng(std::string(shots) + "/stage" + std::to_string(stage) +
                                             "_" + std::to_string(path.size()) + ".png");
            }
            return path.back();
        });
        const float seconds = driver.scene.RunStages()[static_cast<std::size_t>(stage - 1)];
        std::printf("stage %d: %s after %d Play frames, %.3f s\n", stage,
                    frames > 0 ? "cleared" : "NOT cleared", frames, seconds);
        if (frames == 0 || seconds > 15.0f) {
            ++failures;
        }
        total += seconds;
        if (!out_dir.empty() && frames > 0) {
            std::ofstream(out_dir + "/stage" + std::to_string(stage) + ".txt", std::ios::binary)
                << FormatMousePath(path);
        }
        if (frames == 0) {
            break;
        }
        driver.LeaveStageResult();
    }
    std::printf("total %.3f s\n", total);
    return failures == 0 ? 0 : 1;
}
