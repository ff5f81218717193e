// The whole program on the headless host in virtual time: title, battles with and without
// keys, the result's digits, Escape's gate, and missing pictures and meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "program_harness.h"
#include "x_mesh.h"

namespace {

using namespace veldris_test;
using platform::HeadlessHost;
using veldris::BattleState;
using veldris::SceneState;

constexpr double kEndMs = 109955.74;

// Which screen each pass showed, with the time it was drawn.
enum class Screen { kTitle, kBattle, kResult };
struct Seen {
    Screen screen;
    std::uint32_t time;
};
Screen Classify(SceneState* s) {
    return AsBattle(s) != nullptr ? Screen::kBattle
                                  : (IsResult(s) ? Screen::kResult : Screen::kTitle);
}

// The result's three digits as the frame shows them.
std::string ResultDigits(const HeadlessHost& host) {
    static const auto sheet = LoadPicture("Image/number.dds");
    static const auto background = LoadPicture("Image/result4.bmp");
    const auto frame = host.LastFrame();
    std::string digits;
    for (int x : {200, 232, 264}) {
        const int d = ReadDigit(frame, sheet, background, x, 210);
        digits += d < 0 ? '?' : static_cast<char>('0' + d);
    }
    return digits;
}

std::string ThreeDigits(int n) {
    std::ostringstream s;
    s << (n / 100) % 10 << (n / 10) % 10 << n % 10;
    return s.str();
}

// Enemies that vanish between passes: inside the arena when last seen means they were shot
// (an enemy moves at most 0.1 a pass, so one that left was seen beyond ±14.6).
class RemovalWatch {
  public:
    void Look(const BattleState& battle) {
        const veldris::CollisionList& list = *battle.Battle()->Enemies();
        std::map<const void*, platform::gfx::Vector3> now;
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            if (const veldris::CollisionEntry* e = list.GetEntry(i)) {
                now[e] = e->Box()->position;
            }
        }
        for (const auto& [entry, p] : last_) {
            if (now.count(entry) == 0) {
                const bool inside =
                    std::abs(p.x) < 14.6f && std::abs(p.y) < 14.6f && std::abs(p.z) < 14.6f;
                (inside ? shot_down : left) += 1;
            }
        }
        last_ = std::move(now);
    }
    void Reset() { *this = RemovalWatch{}; }
    int shot_down = 0;
    int left = 0;

  private:
    std::map<const void*, platform::gfx::Vector3> last_;
};

TEST(ProgramReplay, EnterHeldThroughTitleABattleWithoutKeysAndTheResult) {
    ProgramRun run;
    const std::uint32_t start = run.Host().Time();
    run.Press(platform::kVkReturn);
    std::vector<Seen> seen;
    std::set<std::int32_t> spawn_times;
    std::uint32_t battle_start = 0;
    int max_alive = 0, max_kills = 0;
    std::string result_digits;
    const int status = run.Run(
        [&](ProgramRun& r, SceneState* s, int) {
            const Screen screen = Classify(s);
            const std::uint32_t now = r.Host().Time();
            if (auto* b = AsBattle(s)) {
                if (battle_start == 0) {
                    battle_start = now - static_cast<std::uint32_t>(b->Clock());
                }
                if (b->LastSpawnTime() != 0) {
                    spawn_times.insert(b->LastSpawnTime());
                }
                max_alive = std::max(max_alive, b->Battle()->Enemies()->LiveCount());
                max_kills = std::max(max_kills, b->Battle()->GetKills());
            }
            if (screen == Screen::kResult && !seen.empty() &&
                seen.back().screen == Screen::kBattle) {
                result_digits = ResultDigits(r.Host());
            }
            seen.push_back({screen, now});
            int battles = 0;
            for (std::size_t i = 1; i < seen.size(); ++i) {
                battles +=
                    seen[i].screen == Screen::kBattle && seen[i - 1].screen != Screen::kBattle;
            }
            if (battles == 2) {
                r.Stop();
            }
        },
        9000);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().screen, Screen::kTitle);

    // Each change of screen, with the time its state was initialised.
    std::vector<std::pair<Screen, std::uint32_t>> changes{{Screen::kTitle, start}};
    std::vector<std::uint32_t> last_before;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].screen != seen[i - 1].screen) {
            last_before.push_back(seen[i - 1].time);
            changes.push_back({seen[i].screen, seen[i].time});
        }
    }
    ASSERT_EQ(changes.size(), 5u);
    const Screen order[] = {Screen::kTitle, Screen::kBattle, Screen::kResult, Screen::kTitle,
                            Screen::kBattle};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(changes[i].first, order[i]) << i;
    }
    // Title and result leave in the first pass more than 1000 ms after their Init.
    for (std::size_t i : {0u, 2u, 3u}) {
        EXPECT_LE(last_before[i] - changes[i].second, 1000u) << i;
        EXPECT_GT(changes[i + 1].second - changes[i].second, 1000u) << i;
        EXPECT_LT(changes[i + 1].second - changes[i].second, 1040u) << i;
    }
    // The battle: 120 enemies, never more than 18 at once, no kills; the result in the first
    // pass after the end instant, showing 000.
    EXPECT_EQ(spawn_times.size(), 120u);
    EXPECT_LE(max_alive, 18);
    EXPECT_GE(max_alive, 12);
    EXPECT_EQ(max_kills, 0);
    EXPECT_LT(last_before[1] - battle_start, kEndMs);
    EXPECT_GT(changes[2].second - battle_start, kEndMs);
    EXPECT_EQ(result_digits, "000");
}

// Space held and a steering cycle by the battle clock; the kill count against what the pass
// removed for lack of hit points, on the result's digits; then Enter to the title and a new
// battle from 0.
struct SteeredBattle {
    int turned_laser_boxes = 0;
    int turned_lasers = 0;
    int kills = -1;
    int kills_before_109s = -1;
    std::int32_t last_clock = -1;
    std::uint32_t left_at = 0;  // battle clock of the pass that left the battle
    bool title_after = false;
    int shot_down = 0;
    int left = 0;
    int alive_at_end = 0;
    std::string digits;
    std::int32_t next_battle_clock = -1;
    int next_battle_kills = -1;
};

// With escape_at_end, Escape arrives in the pass in which the end instant passes.
SteeredBattle PlaySteeredBattle(bool escape_at_end) {
    SteeredBattle out;
    std::uint32_t battle_start = 0;
    ProgramRun run;
    RemovalWatch watch;
    run.Press(platform::kVkSpace);
    run.Press(platform::kVkReturn);
    bool enter_released = false;
    bool escape_queued = false;
    int held = 0;   // the arrow held now, 0 for none
    int phase = 0;  // results screens seen
    run.Run(
        [&](ProgramRun& r, SceneState* s, int) {
            if (auto* b = AsBattle(s)) {
                if (phase == 1) {
                    out.next_battle_clock = b->Clock();
                    out.next_battle_kills = b->Battle()->GetKills();
                    r.Stop();
                    return;
                }
                if (!enter_released) {
                    r.Release(platform::kVkReturn);
                    enter_released = true;
                    battle_start = r.Host().Time() - static_cast<std::uint32_t>(b->Clock());
                }
                // Queued late, so that the passes before run as without it.
                if (escape_at_end && !escape_queued && b->Clock() > 109000) {
                    r.Press(platform::kVkEscape, battle_start + 109956);
                    escape_queued = true;
                }
                if (b->Clock() < 109000) {
                    out.kills_before_109s = b->Battle()->GetKills();
                }
                out.last_clock = b->Clock();
                watch.Look(*b);
                // Lasers fly as the ship was turned; their boxes keep the identity.
                const veldris::CollisionList& shots = *b->Battle()->Shots();
                for (std::int32_t i = 0; i < shots.Count(); ++i) {
                    if (const veldris::CollisionEntry* e = shots.GetEntry(i)) {
                        const auto& m = e->Box()->rotation.m;
                        out.turned_laser_boxes += m[0][0] != 1 || m[0][2] != 0 || m[1][1] != 1;
                        const veldris::ObjectBase* laser = b->Objects()->Get(e->ObjectId());
                        const auto& d = const_cast<veldris::ObjectBase*>(laser)->GetDirection();
                        out.turned_lasers += d.x != 0 || d.y != 0;
                    }
                }
                out.kills = b->Battle()->GetKills();
                out.alive_at_end = b->Battle()->Enemies()->LiveCount();
                // 2.4 s cycles: right, up (dives), left, down (climbs), 0.6 s each.
                const int arrows[] = {platform::kVkRight, platform::kVkUp, platform::kVkLeft,
                                      platform::kVkDown};
                const int want = arrows[(b->Clock() / 600) % 4];
                if (want != held) {
                    if (held != 0) {
                        r.Release(held);
                    }
                    r.Press(want);
                    held = want;
                }
            } else if (phase == 0 && enter_released) {
                out.left_at = r.Host().Time() - battle_start;
                out.title_after = IsTitle(s);
                if (escape_at_end) {
                    r.Stop();
                    return;
                }
                phase = 1;
                out.digits = ResultDigits(r.Host());
                if (held != 0) {
                    r.Release(held);
                }
                r.Release(platform::kVkSpace);
                r.Press(platform::kVkReturn);  // held: the title passes too, into a new battle
            }
        },
        9000);
    out.shot_down = watch.shot_down;
    out.left = watch.left;
    return out;
}

TEST(ProgramReplay, SteeredBattleWithSpaceHeldCountsItsKillsTheSameTwice) {
    const SteeredBattle first = PlaySteeredBattle(false);
    EXPECT_GT(first.kills, 5);
    EXPECT_EQ(first.kills, first.shot_down);
    EXPECT_EQ(first.shot_down + first.left + first.alive_at_end, 120);
    EXPECT_GT(first.turned_lasers, 0);
    EXPECT_EQ(first.turned_laser_boxes, 0);
    EXPECT_EQ(first.digits, ThreeDigits(first.kills));
    EXPECT_EQ(first.next_battle_kills, 0);
    EXPECT_GE(first.next_battle_clock, 0);
    EXPECT_LT(first.next_battle_clock, 100);

    EXPECT_FALSE(first.title_after);
    EXPECT_LT(first.last_clock, kEndMs);
    EXPECT_GT(first.left_at, kEndMs);

    // The same run again: the same kills, on the result's digits too.
    const SteeredBattle second = PlaySteeredBattle(false);
    EXPECT_EQ(second.kills, first.kills);
    EXPECT_EQ(second.shot_down, first.shot_down);
    EXPECT_EQ(second.digits, first.digits);
}

// Escape only counts once the battle is more than 1000 ms old.
TEST(ProgramReplay, EscapeIsIgnoredAt500MsAndReturnsToTheTitleAt1500Ms) {
    for (const auto& [press_at, title_expected] : {std::pair{500, false}, std::pair{1500, true}}) {
        SCOPED_TRACE(press_at);
        ProgramRun run;
        run.Press(platform::kVkReturn);
        std::uint32_t battle_start = 0;
        bool pressed = false;
        std::int32_t back_to_title_at = -1;
        std::int32_t last_battle_clock = -1;
        run.Run(
            [&](ProgramRun& r, SceneState* s, int) {
                if (auto* b = AsBattle(s)) {
                    if (battle_start == 0) {
                        battle_start = r.Host().Time() - static_cast<std::uint32_t>(b->Clock());
                        r.Release(platform::kVkReturn);
                        const std::uint32_t at =
                            battle_start + static_cast<std::uint32_t>(press_at);
                        r.Press(platform::kVkEscape, at);
                        r.Release(platform::kVkEscape, at + 200);
                        pressed = true;
                    }
                    last_battle_clock = b->Clock();
                    if (b->Clock() > 3000) {
                        r.Stop();
                    }
                } else if (pressed && back_to_title_at < 0) {
                    back_to_title_at = last_battle_clock;
                    r.Stop();
                }
            },
            2000);
        if (title_expected) {
            ASSERT_GE(back_to_title_at, 0);
            EXPECT_GE(back_to_title_at, press_at - 40);
            EXPECT_LE(back_to_title_at, press_at + 40);
        } else {
            EXPECT_EQ(back_to_title_at, -1);
            EXPECT_GT(last_battle_clock, 3000);
        }
    }
}

// Escape arriving in the pass in which the end instant passes, in a steered battle with Space
// held: the title instead of the result.
TEST(ProgramReplay, EscapeInTheEndPassGoesToTheTitle) {
    const SteeredBattle run = PlaySteeredBattle(true);
    EXPECT_GT(run.kills_before_109s, 5);
    EXPECT_EQ(run.kills, run.shot_down);
    EXPECT_LT(run.last_clock, kEndMs);  // the pass before had not ended the battle
    EXPECT_GT(run.left_at, kEndMs);     // the pass that left ran the end check
    EXPECT_TRUE(run.title_after);
}

TEST(ProgramReplay, MissingTitlePictureGivesABlackTitleThatStillStarts) {
    ScratchDir dir("no_title", {"Image/title.bmp"});
    ProgramRun run;
    int lit = -1;
    bool battle = false;
    run.Run(
        [&](ProgramRun& r, SceneState* s, int pass) {
            if (pass == 3) {
                const auto f = r.Host().LastFrame();
                lit = 0;
                for (std::uint32_t p : f.pixels) {
                    lit += (p & 0xFFFFFF) != 0;
                }
                r.Press(platform::kVkReturn, r.Host().Time() + 1100);
            }
            if (AsBattle(s) != nullptr) {
                battle = true;
                r.Stop();
            }
        },
        400);
    EXPECT_EQ(lit, 0);
    EXPECT_TRUE(battle);
}

// Five seconds of battle; the pixel where an A1 enemy of age 3.5 s is drawn.
struct MeshRun {
    std::size_t error_boxes = 0;
    std::string error_text;
    bool enemy_mesh_empty = false;
    bool ship_textured[3] = {};
    std::int32_t clock = 0;
    int enemies = 0;
    std::uint32_t enemy_pixel = 0, background_pixel = 0;
    std::uint32_t ship_pixel = 0, ship_background = 0;
    std::string stderr_text;
};

MeshRun RunWithMeshes() {
    MeshRun out;
    testing::internal::CaptureStderr();
    {
        ProgramRun run;
        run.Press(platform::kVkReturn, run.Host().Time() + 1100);
        const auto background = LoadPicture("Image/space2.bmp");
        std::uint32_t first_spawn = 0;
        run.Run(
            [&](ProgramRun& r, SceneState* s, int) {
                auto* b = AsBattle(s);
                if (b == nullptr) {
                    return;
                }
                out.clock = b->Clock();
                out.enemies = b->Battle()->Enemies()->LiveCount();
                if (first_spawn == 0 && b->LastSpawnTime() != 0) {
                    first_spawn = static_cast<std::uint32_t>(b->LastSpawnTime());
                }
                const veldris::XMesh* ship = b->Ship()->GetMesh();
                for (std::uint32_t i = 0; i < 3; ++i) {
                    out.ship_textured[i] = i < ship->SubsetCount() && ship->SubsetTexture(i);
                }
                // The first enemy (ids must stay below the count: nothing checks them).
                veldris::ObjectBase* e = b->Objects()->Count() > 1 ? b->Objects()->Get(1) : nullptr;
                if (e != nullptr && first_spawn != 0 &&
                    b->Clock() - static_cast<std::int32_t>(first_spawn) >= 3500) {
                    // A1 at (1, 1.5, 9.8) and later: its centre on the screen.
                    const auto p = e->GetPosition();
                    const int x = static_cast<int>(320 + 749.9 * p.x / p.z);
                    const int y = static_cast<int>(240 - 749.9 * p.y / p.z);
                    const auto f = r.Host().LastFrame();
                    out.enemy_pixel = f.Pixel(x, y) & 0xFFFFFF;
                    out.background_pixel = background.At(x, y) & 0xFFFFFF;
                    out.enemy_mesh_empty = e->GetMesh()->SubsetCount() == 0;
                    out.ship_pixel = f.Pixel(320, 242) & 0xFFFFFF;
                    out.ship_background = background.At(320, 242) & 0xFFFFFF;
                    r.Stop();
                }
            },
            1000);
        for (const auto& box : run.Host().MessageBoxesShown()) {
            if (box.caption == "Error") {
                ++out.error_boxes;
                out.error_text = box.text;
            }
        }
    }
    out.stderr_text = testing::internal::GetCapturedStderr();
    return out;
}

TEST(ProgramReplay, MissingMeshesAndMeshTextures) {
    {
        SCOPED_TRACE("all files");
        ScratchDir dir("all_meshes");
        const MeshRun m = RunWithMeshes();
        EXPECT_EQ(m.error_boxes, 0u);
        EXPECT_FALSE(m.enemy_mesh_empty);
        EXPECT_NE(m.enemy_pixel, m.background_pixel);
        EXPECT_TRUE(m.ship_textured[0] && !m.ship_textured[1] && m.ship_textured[2]);
        EXPECT_EQ(m.stderr_text, "");
    }
    {
        SCOPED_TRACE("no enemy mesh");
        ScratchDir dir("no_enemy_mesh", {"Image/enemy3_2.x"});
        const MeshRun m = RunWithMeshes();
        EXPECT_GT(m.clock, 4000);
        EXPECT_GT(m.enemies, 0);
        EXPECT_TRUE(m.enemy_mesh_empty);
        EXPECT_EQ(m.enemy_pixel, m.background_pixel);  // invisible
        EXPECT_EQ(std::count(m.stderr_text.begin(), m.stderr_text.end(), '\n'), 1) << m.stderr_text;
        EXPECT_NE(m.stderr_text.find("enemy3_2.x"), std::string::npos);
    }
    {
        SCOPED_TRACE("no hull texture");
        ScratchDir dir("no_hull_texture", {"Image/X1_hull.png"});
        const MeshRun m = RunWithMeshes();
        EXPECT_EQ(m.error_boxes, 1u);
        EXPECT_NE(m.error_text.find("X1_hull.png"), std::string::npos) << m.error_text;
        EXPECT_NE(m.error_text.find("X1.x"), std::string::npos) << m.error_text;
        // That subset and the ones after it untextured; the ship still drawn.
        EXPECT_FALSE(m.ship_textured[0] || m.ship_textured[1] || m.ship_textured[2]);
        EXPECT_NE(m.ship_pixel, m.ship_background);
        EXPECT_GT(m.enemies, 0);
    }
}

}  // namespace
