// Oriented boxes (the separating-axis test and the order of its axes) and the collision pass:
// hits before removals, the arena before hit points, enemies before shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "battle_manager.h"
#include "boxes_overlap.h"
#include "laser.h"
#include "platform/gfx/math.h"

namespace {

using namespace veldris;
namespace gfx = platform::gfx;

constexpr float kQuarter = 0.78539816f;  // 45 degrees

struct Box {
    BoundingBox* box;
    explicit Box(gfx::Vector3 half, gfx::Vector3 at = {}, gfx::Matrix turn = {})
        : box(CreateBoundingBox(half.x, half.y, half.z)) {
        box->position = at;
        box->rotation = turn;
    }
    ~Box() { box->Destroy(); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
};

TEST(BoxesOverlap, IdentityBoxesTouchingOverlapAndJustApartDoNot) {
    // Unit half extents for A, 0.5 for B: the sum of the radii is 1.5 on every axis.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            for (const auto& [offset, overlap] :
                 {std::pair{1.5f, true}, std::pair{std::nextafter(1.5f, 2.0f), false},
                  std::pair{1.2f, true}}) {
                gfx::Vector3 at{0.2f, -0.1f, 0.3f};
                (&at.x)[axis] = sign * offset;
                const Box a({1, 1, 1});
                const Box b({0.5f, 0.5f, 0.5f}, at);
                EXPECT_EQ(BoxesOverlap(a.box, b.box), overlap)
                    << "axis " << axis << " offset " << sign * offset;
                EXPECT_EQ(FirstSeparatingAxis(*a.box, *b.box), overlap ? 0 : 1 + axis);
            }
        }
    }
}

// Turned boxes apart by a little: the first separating axis names the face or edge pair that
// separates them, and moving them together by twice that little makes them overlap.
TEST(BoxesOverlap, TurnedBoxesSeparatedByAFaceOfAFaceOfBOrAnEdgePair) {
    const float root2 = std::sqrt(2.0f);
    const gfx::Matrix about_z = gfx::MatrixRotationZ(kQuarter);
    const gfx::Matrix about_x = gfx::MatrixRotationX(kQuarter);
    const gfx::Matrix identity;
    const struct {
        const char* name;
        gfx::Matrix a_turn, b_turn;
        gfx::Vector3 direction;  // B's centre lies along it ...
        float contact;           // ... at this distance when they touch
        int axis;
    } cases[] = {
        // B's corner reaches 1 + √2 along A's x face; B's own faces would need 1 + 2√2.
        {"face of A", identity, about_z, {1, 0, 0}, 1 + root2, 1},
        {"face of B", about_z, identity, {1, 0, 0}, 1 + root2, 4},
        // A's edge along z (on top, at y = √2) against B's edge along x (below, at −√2): only
        // z × x, the y axis, separates them.
        {"edge pair", about_z, about_x, {0, 1, 0}, 2 * root2, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [gap, axis] : {std::pair{0.01f, c.axis}, std::pair{-0.01f, 0}}) {
            const float d = c.contact + gap;
            const Box a({1, 1, 1}, {}, c.a_turn);
            const Box b({1, 1, 1}, {c.direction.x * d, c.direction.y * d, c.direction.z * d},
                        c.b_turn);
            EXPECT_EQ(FirstSeparatingAxis(*a.box, *b.box), axis) << "gap " << gap;
            EXPECT_EQ(BoxesOverlap(a.box, b.box), axis == 0);
        }
    }
}

TEST(BoxesOverlap, AMissingBoxOverlapsNothing) {
    const Box a({1, 1, 1});
    EXPECT_FALSE(BoxesOverlap(a.box, nullptr));
    EXPECT_FALSE(BoxesOverlap(nullptr, a.box));
    EXPECT_FALSE(BoxesOverlap(nullptr, nullptr));
    EXPECT_TRUE(BoxesOverlap(a.box, a.box));
}

// The game's objects in an object manager with their entries registered, one update and pass.
class CollisionPass : public veldris_test::BattleFixture {
  protected:
    std::int32_t AddEnemy(gfx::Vector3 at) {
        GameObject* enemy = CreateGameObject(0);
        enemy->Init();
        enemy->SetBox(CreateBoundingBox(0.4f, 0.4f, 0.1f));
        enemy->SetPosition(at);
        std::int32_t id = 0;
        objects_->Add(enemy, &id);
        battle_->AddEnemy(CreateCollisionEntry(enemy->GetBox(), nullptr, 1, id, nullptr));
        return id;
    }
    std::int32_t AddLaser(gfx::Vector3 at, float speed) {
        Laser* laser = CreateLaser(at, gfx::MatrixIdentity());
        laser->SetBox(CreateBoundingBox(0.1f, 0.1f, 0.4f));
        laser->SetSpeed(speed);
        laser->SetPosition(at);
        std::int32_t id = 0;
        objects_->Add(laser, &id);
        battle_->AddShot(CreateCollisionEntry(laser->GetBox(), nullptr, 1, id, nullptr));
        return id;
    }
    // One update as the battle runs it: objects move, then the pass when anything is listed.
    void Update() {
        objects_->UpdateAll();
        if (battle_->LiveTotal() != 0) {
            battle_->RunPass();
        }
    }
};

TEST_F(CollisionPass, HitsKillsAndRemovals) {
    const struct {
        const char* name;
        std::vector<gfx::Vector3> enemies;
        std::vector<std::pair<gfx::Vector3, float>> lasers;  // position, speed
        int kills;
        std::vector<bool> enemies_left, lasers_left;
    } cases[] = {
        // Two enemies 0.15 apart along z, one laser (0.8 long) through both.
        {"one laser through two enemies",
         {{0, 0, 8}, {0, 0, 8.15f}},
         {{{0, 0, 8.1f}, 0}},
         2,
         {false, false},
         {false}},
        {"two lasers on one enemy",
         {{1, 0, 8}},
         {{{1.1f, 0, 8}, 0}, {{0.9f, 0, 8.2f}, 0}},
         1,
         {false},
         {false, false}},
        // Hit in the pass in which it is outside the arena: removed, no kill.
        {"hit while leaving", {{15.2f, 0, 8}}, {{{15.2f, 0, 8.3f}, 0}}, 0, {false}, {false}},
        {"a near miss", {{0, 0, 8}}, {{{0.5f + 0.001f, 0, 8}, 0}}, 0, {true}, {true}},
        // Moves from 14.9 past 15 in this update and goes with the same pass.
        {"laser past z = 15", {}, {{{0, 0, 14.9f}, 0.3f}}, 0, {}, {false}},
        {"a laser still inside", {}, {{{0, 0, 14.6f}, 0.3f}}, 0, {}, {true}},
        {"empty lists", {}, {}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::int32_t> enemy_ids, laser_ids;
        for (const auto& at : c.enemies) {
            enemy_ids.push_back(AddEnemy(at));
        }
        for (const auto& [at, speed] : c.lasers) {
            laser_ids.push_back(AddLaser(at, speed));
        }
        Update();
        EXPECT_EQ(battle_->GetKills(), c.kills);
        int live_enemies = 0, live_lasers = 0;
        for (std::size_t i = 0; i < enemy_ids.size(); ++i) {
            EXPECT_EQ(objects_->Get(enemy_ids[i]) != nullptr, c.enemies_left[i]) << "enemy " << i;
            live_enemies += c.enemies_left[i] ? 1 : 0;
        }
        for (std::size_t i = 0; i < laser_ids.size(); ++i) {
            EXPECT_EQ(objects_->Get(laser_ids[i]) != nullptr, c.lasers_left[i]) << "laser " << i;
            live_lasers += c.lasers_left[i] ? 1 : 0;
        }
        EXPECT_EQ(battle_->Enemies()->LiveCount(), live_enemies);
        EXPECT_EQ(battle_->Shots()->LiveCount(), live_lasers);
        EXPECT_EQ(battle_->LiveTotal(), live_enemies + live_lasers);
        EXPECT_EQ(objects_->LiveCount(), live_enemies + live_lasers);
    }
}

TEST(CollisionEntry, StateIsTheArenaFirstThenHitPoints) {
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    const struct {
        gfx::Vector3 at;
        int hits;
        int state;
    } cases[] = {
        {{0, 0, 0}, 0, 0},       {{0, 0, 0}, 1, 1},      {{0, 0, 0}, 3, 1},
        {{15, -15, 15}, 0, 0},   {{0, 15.01f, 0}, 0, 2}, {{0, 0, -15.01f}, 1, 2},
        {{-15.01f, 0, 0}, 0, 2},
    };
    for (const auto& c : cases) {
        BoundingBox* box = CreateBoundingBox(1, 1, 1);
        box->position = c.at;
        CollisionEntry* entry = CreateCollisionEntry(box, nullptr, 1, 0, nullptr);
        for (int i = 0; i < c.hits; ++i) {
            entry->Hit();
        }
        EXPECT_EQ(entry->GetState(), c.state) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(entry->HitPoints(), 1 - c.hits);
        entry->Destroy();
        box->Destroy();
    }
    platform::SetCurrentHost(nullptr);
}

}  // namespace
