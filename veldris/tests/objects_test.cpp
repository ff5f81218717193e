// Game objects: rotation steps, the player ship's steering and attitude, lasers, and objects
// drawn as their boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "laser.h"
#include "object_base.h"
#include "platform/gfx/math.h"
#include "player_ship.h"
#include "veldris_test_device.h"

namespace {

using namespace veldris;
namespace gfx = platform::gfx;

// Compares all sixteen entries within 1e-6 and tags each failure with its row and column, so one
// bad entry does not hide the others.
void ExpectMatrixNear(const Matrix& a, const Matrix& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-6) << r << "," << c;
        }
    }
}

// The later rotation step is the left factor (RotateY then RotateX gives X·Y), and each step also
// writes the product into the box's rotation; SetMatrix replaces the matrix and the direction but
// leaves the box's rotation alone.
TEST(Objects, RotationStepPreMultipliesAndCopiesToTheBoxSetMatrixDoesNot) {
    GameObject* o = CreateGameObject(0);
    ASSERT_NE(o, nullptr);
    // Only type 0 yields an object here; type 1 comes back null.
    EXPECT_EQ(CreateGameObject(1), nullptr);
    o->Init();
    o->SetBox(CreateBoundingBox(1, 1, 1));
    o->RotateY(0.4f);
    o->RotateX(0.3f);
    const Matrix expected =
        gfx::MatrixMultiply(gfx::MatrixRotationX(0.3f), gfx::MatrixRotationY(0.4f));
    ExpectMatrixNear(o->GetMatrix(), expected);
    ExpectMatrixNear(o->GetBox()->rotation, expected);
    // The direction comes from the last step alone: +z pitched by 0.3.
    EXPECT_NEAR(o->GetDirection().x, 0.0f, 1e-6);
    EXPECT_NEAR(o->GetDirection().y, -std::sin(0.3f), 1e-6);
    EXPECT_NEAR(o->GetDirection().z, std::cos(0.3f), 1e-6);

    // 1.5707964 is π/2 as a float: a quarter turn about y, which sends +z to +x.
    const Matrix turned = gfx::MatrixRotationY(1.5707964f);
    o->SetMatrix(turned);
    ExpectMatrixNear(o->GetMatrix(), turned);
    EXPECT_NEAR(o->GetDirection().x, 1.0f, 1e-6);
    ExpectMatrixNear(o->GetBox()->rotation, expected);  // untouched

    // SetPosition and Translate move the box too: its z goes 3 − 1 = 2, while the object's x goes
    // 1 + 0.5 = 1.5.
    o->SetPosition({1, 2, 3});
    o->Translate({0.5f, 0, -1});
    EXPECT_EQ(o->GetPosition().x, 1.5f);
    EXPECT_EQ(o->GetBox()->position.z, 2.0f);
    o->Destroy();
}

// A quarter turn about y makes the laser fly along +x. Two updates at speed 0.3 give x = 0.6 while
// z stays 3, and the box follows the same path.
TEST(Objects, LaserFliesAlongItsDirectionWithItsBox) {
    Laser* l = CreateLaser({0, 0, 3}, gfx::MatrixRotationY(1.5707964f));
    l->SetBox(CreateBoundingBox(0.1f, 0.1f, 0.4f));
    l->SetBoxPosition({0, 0, 3});
    l->SetSpeed(0.3f);
    l->Update();
    l->Update();
    EXPECT_NEAR(l->GetPosition().x, 0.6f, 1e-6);
    EXPECT_NEAR(l->GetPosition().z, 3.0f, 1e-6);
    EXPECT_NEAR(l->GetBox()->position.x, 0.6f, 1e-6);
    l->Destroy();
}

TEST(Objects, ShipBankStopsMovingPastOneButKeepsTurning) {
    PlayerShip* ship = CreatePlayerShip(0);
    ship->Init();
    ship->SetBox(CreateBoundingBox(3.0f, 0.5f, 1.0f));
    ship->SetPosition({0.99f, 0, 3});
    ship->BankRight();
    // One BankRight moves x by 0.05 (0.99 → 1.04). Once x is past 1, a second one leaves the
    // position unchanged.
    EXPECT_NEAR(ship->GetPosition().x, 1.04f, 1e-6);
    EXPECT_NEAR(ship->GetBox()->position.x, 1.04f, 1e-6);
    ship->BankRight();
    EXPECT_NEAR(ship->GetPosition().x, 1.04f, 1e-6);
    // Each BankRight still adds −2 to roll_rate and +2 to yaw_rate, so two calls give −4 and 4.
    EXPECT_EQ(ship->roll_rate, -4.0f);
    EXPECT_EQ(ship->yaw_rate, 4.0f);
    // Right and left together cancel while both moves are allowed.
    ship->SetPosition({0, 0, 3});
    ship->BankRight();
    ship->BankLeft();
    EXPECT_NEAR(ship->GetPosition().x, 0.0f, 1e-6);
    // BankLeft takes back the −2 that BankRight added to roll_rate: −6 returns to −4.
    EXPECT_EQ(ship->roll_rate, -4.0f);
    ship->Destroy();
}

// With Right held, the rate drawn goes −2, −3, … and settles at −12 (the clamp after each draw
// holds it at −10); released, it falls back one unit a pass. Rates are damped in the draw.
TEST(Objects, AttitudeWithRightHeldThenReleased) {
    // The fixture supplies the device that Draw needs.
    veldris_test::DeviceFixture f;
    PlayerShip* ship = CreatePlayerShip(0);
    ship->Init();
    std::vector<float> drawn_roll, drawn_yaw;
    for (int pass = 0; pass < 24; ++pass) {
        // Right is held for passes 0–13, fourteen in all, and released for passes 14–23.
        if (pass < 14) {
            ship->BankRight();
        }
        ship->ApplyAttitude();
        ship->Update();
        drawn_roll.push_back(ship->roll_rate);
        drawn_yaw.push_back(ship->yaw_rate);
        if (pass == 13) {
            // 0.017453293 is π/180, one degree in radians, so k is two degrees for each unit of
            // rate.
            const float k = 0.017453293005625408f * 2;
            // At a rate of 12 the ship is yawed by 24° and rolled by −24° before the draw.
            const Matrix expected = gfx::MatrixRotationYawPitchRoll(12 * k, 0, -12 * k);
            ExpectMatrixNear(ship->GetMatrix(), expected);
        }
        ship->Draw();
    }
    // The first released pass reads −10 because the clamp after the last draw left it there. It
    // then climbs one unit a pass, to −1 at pass 23.
    const std::vector<float> expected_roll = {-2,  -3,  -4,  -5, -6, -7, -8, -9, -10, -11, -12, -12,
                                              -12, -12, -10, -9, -8, -7, -6, -5, -4,  -3,  -2,  -1};
    EXPECT_EQ(drawn_roll, expected_roll);
    EXPECT_EQ(drawn_yaw[12], 12.0f);
    // After the draw the orientation is level again.
    ExpectMatrixNear(ship->GetMatrix(), gfx::MatrixIdentity());
    ship->Destroy();
}

TEST(Objects, MeshlessObjectIsDrawnAsItsBox) {
    veldris_test::DeviceFixture f;
    gfx::Material white;
    white.emissive = {1, 1, 1, 1};
    // A white emissive material makes the box show up lit without any lights.
    f.device->SetMaterial(&white);
    GameObject* o = CreateGameObject(0);
    o->Init();
    o->SetPosition({0, 0, 4});
    f.Clear();
    o->Draw();
    EXPECT_EQ(f.LitPixels(), 0);  // neither mesh nor box
    o->SetBox(CreateBoundingBox(0.5f, 0.5f, 0.5f));
    o->SetBoxPosition({0, 0, 4});
    f.Clear();
    o->Draw();
    EXPECT_GT(f.LitPixels(), 100);
    // OR-ing in 0xFF000000 ignores alpha, so only the colour of that pixel has to be pure white.
    EXPECT_EQ(f.device->BackBuffer().pixels[32 * 64 + 32] | 0xFF000000u, 0xFFFFFFFFu);
    o->Destroy();
}

}  // namespace
