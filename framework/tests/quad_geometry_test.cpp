// Corners, texture coordinates and colours of the framework's quads, as handed to the device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "framework/color_quad.h"
#include "framework/screen_vertex.h"
#include "framework/sprite.h"

namespace framework {
namespace {

// Tolerance for computed corner positions.
constexpr float kTol = 1e-3f;

struct Corner {
    float x, y;
};

// Compares the four corners in vertex order and names the corner that fails.
void ExpectCorners(const ScreenVertex* v, const Corner (&expected)[4]) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "corner " << i);
        EXPECT_NEAR(v[i].x, expected[i].x, kTol);
        EXPECT_NEAR(v[i].y, expected[i].y, kTol);
    }
}

// A sprite that needs no device: only its vertices are looked at.
Sprite MakeSprite(int nominal_w, int nominal_h) {
    // Reset comes first so that scale, angle and colour start from their defaults.
    Sprite s;
    s.Reset();
    s.SetTextureSize(nominal_w, nominal_h);
    return s;
}

TEST(FrameworkScreenVertex, FieldsInOrderAnd28Bytes) {
    // 28 bytes: four floats of position, a 32-bit colour at offset 16, then u and v at offset 20.
    EXPECT_EQ(sizeof(ScreenVertex), 28u);
    EXPECT_EQ(offsetof(ScreenVertex, color), 16u);
    EXPECT_EQ(offsetof(ScreenVertex, u), 20u);
    EXPECT_EQ(kScreenVertexFvf, 0x144u);
    ScreenVertex v{};
    // The argument order is x, y, z, rhw, u, v, colour; the vertex pointer is returned.
    EXPECT_EQ(MakeScreenVertex(&v, 1, 2, 3, 4, 5, 6, 0x11223344u), &v);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(v.rhw, 4);
    EXPECT_EQ(v.u, 5);
    EXPECT_EQ(v.v, 6);
    EXPECT_EQ(v.color, 0x11223344u);
}

TEST(FrameworkSpriteGeometry, ScaleShrinksAboutTheCentre) {
    Sprite s = MakeSprite(64, 64);
    s.SetScale(0.5f);
    ScreenVertex v[4];
    // The arguments are x, y, z, width and height, then the source rectangle's x, y, width and
    // height. Halving 64 x 64 about its centre (132, 132) gives 116 to 148.
    s.BuildVertices(100, 100, 0.25f, 64, 64, 0, 0, 64, 64, v);
    ExpectCorners(v, {{116, 116}, {148, 116}, {148, 148}, {116, 148}});
    for (const ScreenVertex& vertex : v) {
        EXPECT_EQ(vertex.z, 0.25f);
        EXPECT_EQ(vertex.rhw, 1.0f);
        // The defaults are rhw 1 and opaque white.
        EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
    }
}

TEST(FrameworkSpriteGeometry, NinetyDegreesTurnsClockwiseAboutTheCentre) {
    Sprite s = MakeSprite(64, 32);
    s.SetAngle(90);
    ScreenVertex v[4];
    s.BuildVertices(0, 0, 0, 64, 32, 0, 0, 64, 32, v);
    // 32 wide, 64 tall, centred on (32, 16); the top-left texel corner lands at the top right.
    ExpectCorners(v, {{48, -16}, {48, 48}, {16, 48}, {16, -16}});
    // Texture corner (0, 0) stays on vertex 0 as the quad turns.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 0.0f);
}

TEST(FrameworkSpriteGeometry, TextureCoordinatesUseTheNominalSize) {
    struct Case {
        float sx, sy, sw, sh;
        float left, top, right, bottom;
    };
    // u and v are the source position over the nominal 512: 128 / 512 = 0.25 and (128 + 64) / 512
    // = 0.375.
    const Case cases[] = {
        {0, 0, 512, 512, 0, 0, 1, 1},  // whole picture
        {128, 64, 64, 32, 0.25f, 0.125f, 0.375f, 0.1875f},
        {0, 0, 1024, 256, 0, 0, 2, 0.5f},  // beyond the nominal size repeats
    };
    Sprite s = MakeSprite(512, 512);
    for (const Case& c : cases) {
        ScreenVertex v[4];
        // The vertices run top-left, top-right, bottom-right, bottom-left.
        s.BuildVertices(0, 0, 0, 32, 32, c.sx, c.sy, c.sw, c.sh, v);
        EXPECT_FLOAT_EQ(v[0].u, c.left);
        EXPECT_FLOAT_EQ(v[0].v, c.top);
        EXPECT_FLOAT_EQ(v[1].u, c.right);
        EXPECT_FLOAT_EQ(v[1].v, c.top);
        EXPECT_FLOAT_EQ(v[2].u, c.right);
        EXPECT_FLOAT_EQ(v[2].v, c.bottom);
        EXPECT_FLOAT_EQ(v[3].u, c.left);
        EXPECT_FLOAT_EQ(v[3].v, c.bottom);
    }
}

TEST(FrameworkSpriteGeometry, AngleIsTruncatedAndColourPacked) {
    Sprite s = MakeSprite(64, 64);
    // The angle is truncated toward zero: -0.9 gives 0 and 359.9 gives 359.
    s.SetAngle(-0.9f);
    EXPECT_EQ(s.Angle(), 0);
    ScreenVertex v[4];
    s.BuildVertices(10, 20, 0, 30, 40, 0, 0, 64, 64, v);
    // At angle 0 the quad spans x to x + w and y to y + h.
    ExpectCorners(v, {{10, 20}, {40, 20}, {40, 60}, {10, 60}});
    s.SetAngle(359.9f);
    EXPECT_EQ(s.Angle(), 359);

    s.SetColor(0x12, 0x34, 0x56);
    s.SetAlpha(0x78);
    s.BuildVertices(0, 0, 0, 1, 1, 0, 0, 1, 1, v);
    // Packed as alpha, red, green, blue from the top byte down.
    EXPECT_EQ(v[0].color, 0x78123456u);
}

TEST(FrameworkSpriteGeometry, RotatedZeroSizeStaysFinite) {
    struct Case {
        float x, y, size, scale;  // a zero size given, or reached by scaling
    };
    // A zero size at (50, 60), or a 64 square at (18, 28) scaled to nothing about its centre (50,
    // 60): each corner collapses onto that point.
    for (const Case& c : {Case{50, 60, 0, 1}, Case{18, 28, 64, 0}}) {
        Sprite s = MakeSprite(64, 64);
        s.SetAngle(30);
        s.SetScale(c.scale);
        ScreenVertex v[4];
        s.BuildVertices(c.x, c.y, 0, c.size, c.size, 0, 0, 64, 64, v);
        for (const ScreenVertex& vertex : v) {
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
            EXPECT_NEAR(vertex.x, 50, kTol);
            EXPECT_NEAR(vertex.y, 60, kTol);
        }
    }
}

TEST(FrameworkColorQuadGeometry, AngleTable) {
    struct Case {
        float angle;
        float x, y, w, h;
        Corner corners[4];
    };
    // 225 and 0 both leave a 64 x 32 quad upright, and 90.7 truncates to 90. A 40 square centred
    // on (30, 40) at 45 degrees has its corners 20 * sqrt(2) = 28.28 from the centre, so the top
    // one sits at y = 40 - 28.28 = 11.72.
    const Case cases[] = {
        {225, 0, 0, 64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}},
        {0, 0, 0, 64, 32, {{0, 0}, {64, 0}, {64, 32}, {0, 32}}},
        {45,
         0,
         0,
         64,
         32,
         {{20.6863f, -17.9411f}, {65.9411f, 27.3137f}, {43.3137f, 49.9411f}, {-1.9411f, 4.6863f}}},
        {45, 10, 20, 40, 40, {{30, 11.7157f}, {58.2843f, 40}, {30, 68.2843f}, {1.7157f, 40}}},
        {90.7f, 0, 0, 64, 32, {{48, -16}, {48, 48}, {16, 48}, {16, -16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        ColorQuad q;
        // No device is needed to build vertices.
        q.Init(nullptr);
        q.SetAngle(c.angle);
        ScreenVertex v[4];
        q.BuildVertices(c.x, c.y, 0.5f, c.w, c.h, v);
        ExpectCorners(v, c.corners);
        // In every case the texture coordinates span the whole texture.
        const float u[4] = {0, 1, 1, 0};
        const float vv[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].u, u[i]);
            EXPECT_EQ(v[i].v, vv[i]);
            EXPECT_EQ(v[i].z, 0.5f);
        }
    }
}

TEST(FrameworkColorQuadGeometry, OnlyTheLowByteOfEachComponentCounts) {
    ColorQuad q;
    q.Init(nullptr);
    // Init leaves opaque white.
    EXPECT_EQ(q.PackedColor(), 0xFFFFFFFFu);
    // Only the low byte is kept: 300 & 0xFF = 44.
    q.SetColor(300, 0, 0);
    EXPECT_EQ((q.PackedColor() >> 16) & 0xFF, 44u);
    // -1 keeps 0xFF, 256 keeps 0x00 and 0x1234 keeps 0x34, under alpha 0x80.
    q.SetColor(-1, 256, 0x1234);
    q.SetAlpha(0x80);
    EXPECT_EQ(q.PackedColor(), 0x80FF0034u);
}

// A game with its own angle convention derives and overrides only the corner choice and the
// default angle: here 225 is upright and squares turn by (angle - 225).
class UprightAt225Sprite : public Sprite {
  public:
    // Sets the default angle to 225 through SetAngleValue.
    void Reset() override {
        Sprite::Reset();
        SetAngleValue(225);
    }
    // The sprite is upright at 225, squares turn by Angle() - 225, and other shapes fall back to
    // the base class's rule.
    QuadCorners ComputeCorners(float x, float y, float w, float h) const override {
        if (Angle() == 225) {
            return AxisAlignedCorners(x, y, w, h);
        }
        if (w == h) {
            return RotatedCorners(x, y, w, h, Angle() - 225);
        }
        return Sprite::ComputeCorners(x, y, w, h);
    }
};

TEST(FrameworkSpriteGeometry, DerivedSpriteChangesTheAngleConventionWithoutCopying) {
    UprightAt225Sprite s;
    s.Reset();
    s.SetTextureSize(32, 32);
    // Reset gave the derived default angle.
    EXPECT_EQ(s.Angle(), 225);
    ScreenVertex v[4];
    s.BuildVertices(0, 0, 0, 32, 32, 0, 0, 32, 32, v);
    ExpectCorners(v, {{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    s.SetAngle(0);  // a square standing on its corner
    // Angle 0 turns the square by -225 degrees about (16, 16); its corners sit 16 * sqrt(2) =
    // 22.63 from the centre, so corner 0 lands at (38.63, 16).
    s.BuildVertices(0, 0, 0, 32, 32, 0, 0, 32, 32, v);
    EXPECT_NEAR(v[0].x, 16 + 16 * std::sqrt(2.0f), kTol);
    EXPECT_NEAR(v[0].y, 16, kTol);
    EXPECT_NEAR(v[1].x, 16, kTol);
    EXPECT_NEAR(v[1].y, 16 + 16 * std::sqrt(2.0f), kTol);
}

}  // namespace
}  // namespace framework
