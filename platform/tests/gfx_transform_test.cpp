// The utility library's 3D matrices, the device's viewport mapping, per-vertex lighting of
// single vertices, materials and lights, and vertex and index buffers with their range checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/math.h"

namespace {

using namespace gfx_test;

// These flag sets name the vertex layouts used below. ColorVertex matches kXyzDiffuse: three
// floats, then one packed colour. NormalVertex matches kXyzNormal: position, then normal. Each
// draw passes the struct's sizeof as the stride, so a struct and its flags must change together.
constexpr std::uint32_t kXyzDiffuse = kFvfXyz | kFvfDiffuse;              // 0x42
constexpr std::uint32_t kXyzNormal = kFvfXyz | kFvfNormal;                // 0x12
constexpr std::uint32_t kXyzNormalTex = kFvfXyz | kFvfNormal | kFvfTex1;  // 0x112

struct ColorVertex {
    float x, y, z;
    std::uint32_t color;
};
struct NormalVertex {
    float x, y, z, nx, ny, nz;
};

// The battle's camera: 120 radians of vertical view, 4:3, near 0.1, far 20.
Matrix BattleProjection() {
    // The 120 is handed over as it stands. BattleProjectionEntries takes the tangent of half of
    // it, 60, so both screen scales rest on 1/tan(60) ≈ 3.1246 (pinned at the end of that test),
    // not on any angle in degrees.
    return MatrixPerspectiveFovLH(120.0f, 1.3333334f, 0.1f, 20.0f);
}

// Checks all sixteen entries and names the failing row and column. A tolerance of 0 demands
// bit-exact equality, as the LookAt identity check below uses.
void ExpectNear(const Matrix& a, const Matrix& b, float tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "entry " << r << "," << c;
        }
    }
}

TEST(Gfx3dMath, BattleProjectionEntries) {
    const Matrix p = BattleProjection();
    // The expected entries form the left-handed perspective. x scale is cot/aspect and y scale is
    // cot. z scale is far/(far−near) = 20/19.9. m[2][3] = 1 copies view z into w. The z offset is
    // −near·far/(far−near) = −0.1·20/19.9 = −2/19.9, and m[3][3] is 0.
    const double cot = 1.0 / std::tan(60.0);
    const struct {
        int r, c;
        double value;
    } entries[] = {{0, 0, cot / 1.3333334},
                   {1, 1, cot},
                   {2, 2, 20.0 / 19.9},
                   {2, 3, 1.0},
                   {3, 2, -2.0 / 19.9},
                   {3, 3, 0.0},
                   {0, 1, 0.0},
                   {2, 0, 0.0},
                   {3, 0, 0.0}};
    for (const auto& e : entries) {
        // The tolerance is 1e-5 absolute for values below 1 and relative above that. For example,
        // 20/19.9 ≈ 1.005 is allowed 1.005e-5.
        EXPECT_NEAR(p.m[e.r][e.c], e.value, 1e-5 * std::max(1.0, std::fabs(e.value)))
            << "entry " << e.r << "," << e.c;
    }
    // Pins the cotangent that every expected entry is built from, so the table cannot drift along
    // with it.
    EXPECT_NEAR(cot, 3.1246, 1e-4);
}

// A view-space point lands at (320 + 749.9·x/z, 240 − 749.9·y/z): drawn as a point through
// the device, it lights the pixel nearest to that position.
TEST(Gfx3dMath, ViewPointsLandWhereTheScreenFormulaSays) {
    TestDevice t(640, 480);
    const Matrix projection = BattleProjection();
    t.device->SetTransform(TransformState::Projection, &projection);
    t.device->SetFVF(kXyzDiffuse);
    // With lighting off, the vertex's own white reaches the pixel unchanged, so any non-black
    // pixel is the point.
    t.Set(RenderState::Lighting, 0);
    // Screen x is 320·(1 + sx·x/z) with sx = cot/aspect. Since 320/1.3333334 = 240, the same k =
    // 749.9 also serves y, which is 240·(1 − cot·y/z).
    const double k = 320.0 * (1.0 / std::tan(60.0)) / 1.3333334;
    EXPECT_NEAR(k, 749.9, 0.05);
    const struct {
        float x, y, z;
    } points[] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 10}, {2, -1, 8}, {-0.5f, 0.3f, 1.5f}, {5.5f, 0, 14}};
    for (const auto& p : points) {
        // Clearing before each point leaves only that point's pixel to be counted.
        t.ClearTo(0xFF000000u);
        const ColorVertex v{p.x, p.y, p.z, 0xFFFFFFFFu};
        ASSERT_EQ(t.device->DrawPrimitiveUP(Primitive::PointList, 1, &v, sizeof v), kOk);
        // Rounds half up. For (1, 0, 5): 320 + 749.9/5 = 469.98, which gives 470. For (5.5, 0,
        // 14): 320 + 294.6 gives 615, still inside the 640 columns.
        const int ex = static_cast<int>(std::floor(320.0 + k * p.x / p.z + 0.5));
        const int ey = static_cast<int>(std::floor(240.0 - k * p.y / p.z + 0.5));
        // Alpha is masked off when testing for lit pixels. lx and ly hold the last lit pixel,
        // which only means something when exactly one pixel is lit.
        int lit = 0, lx = -1, ly = -1;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if ((t.Pixel(x, y) & 0xFFFFFF) != 0) {
                    ++lit;
                    lx = x;
                    ly = y;
                }
            }
        }
        EXPECT_EQ(lit, 1) << p.x << "," << p.y << "," << p.z;
        EXPECT_EQ(lx, ex) << p.x << "," << p.y << "," << p.z;
        EXPECT_EQ(ly, ey) << p.x << "," << p.y << "," << p.z;
    }
}

// Reference vectors in double precision, kept apart from the library's float matrices so they can
// check them independently.
struct DV {
    double x, y, z;
};

// A row vector turned about one axis, left-handed, in double precision.
DV Turn(DV v, char axis, double a) {
    // Row-vector turns. 'y' sends (0, 0, 1) to (1, 0, 0) at π/2, and 'x' sends it to (0, −1, 0),
    // matching the yaw and pitch cases below. Any axis letter other than 'x' or 'y' turns about z.
    const double c = std::cos(a), s = std::sin(a);
    switch (axis) {
        case 'x':
            return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
        case 'y':
            return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
        default:
            return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
    }
}

TEST(Gfx3dMath, SingleRotationsTurnTheLeftHandedWay) {
    const struct {
        Matrix m;
        Vector3 in, out;
        const char* what;
    } cases[] = {
        {MatrixRotationY(1.5707964f), {0, 0, 1}, {1, 0, 0}, "yaw right turns the nose to +x"},
        {MatrixRotationX(1.5707964f), {0, 0, 1}, {0, -1, 0}, "pitch turns the nose down"},
        {MatrixRotationZ(1.5707964f), {1, 0, 0}, {0, 1, 0}, "roll turns +x to +y"},
        {MatrixTranslation(1, 2, 3), {1, 1, 1}, {2, 3, 4}, "translation"},
        {MatrixScaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}, "scaling"},
    };
    // Vec3TransformCoord applies the translation row. The 1e-6 tolerance absorbs cos(1.5707964f)
    // not being exactly zero.
    for (const auto& c : cases) {
        const Vector3 r = Vec3TransformCoord(c.in, c.m);
        EXPECT_NEAR(r.x, c.out.x, 1e-6) << c.what;
        EXPECT_NEAR(r.y, c.out.y, 1e-6) << c.what;
        EXPECT_NEAR(r.z, c.out.z, 1e-6) << c.what;
    }
    // Normals ignore translation.
    const Vector3 n = Vec3TransformNormal({0, 0, 1}, MatrixTranslation(5, 5, 5));
    // Exact comparisons hold because the translation row adds nothing when only the 3×3 part is
    // applied.
    EXPECT_EQ(n.z, 1.0f);
    EXPECT_EQ(n.x, 0.0f);
}

TEST(Gfx3dMath, YawPitchRollIsRollThenPitchThenYaw) {
    const struct {
        float yaw, pitch, roll;
    } angles[] = {{0.5f, 0.3f, 0.2f}, {-1.2f, 0.7f, 2.5f}, {0.0f, 0.0f, 0.4189f}, {3.0f, -0.1f, 0}};
    const DV probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.8, 0.5}};
    for (const auto& a : angles) {
        const Matrix m = MatrixRotationYawPitchRoll(a.yaw, a.pitch, a.roll);
        // With row vectors, Rz·Rx·Ry applies roll first and yaw last. The angle table includes
        // negative angles, angles past π/2 and zero parts, so a swapped order would show.
        const Matrix product =
            MatrixMultiply(MatrixMultiply(MatrixRotationZ(a.roll), MatrixRotationX(a.pitch)),
                           MatrixRotationY(a.yaw));
        ExpectNear(m, product, 1e-6f);
        for (const DV& p : probes) {
            // A second check, independent of matrix layout: the probes are turned in the same
            // roll, pitch, yaw order in double precision.
            const DV e = Turn(Turn(Turn(p, 'z', a.roll), 'x', a.pitch), 'y', a.yaw);
            const Vector3 r = Vec3TransformNormal(
                {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}, m);
            EXPECT_NEAR(r.x, e.x, 1e-5);
            EXPECT_NEAR(r.y, e.y, 1e-5);
            EXPECT_NEAR(r.z, e.z, 1e-5);
        }
    }
}

TEST(Gfx3dMath, InverseAndLookAt) {
    const Matrix m = MatrixMultiply(
        MatrixMultiply(MatrixRotationYawPitchRoll(0.4f, -0.9f, 1.3f), MatrixScaling(2, 0.5f, 3)),
        MatrixTranslation(4, -2, 7));
    Matrix inv;
    float det = 0;
    ASSERT_TRUE(MatrixInverse(m, &inv, &det));
    // Rotation and translation have determinant 1, so det = 2 × 0.5 × 3 = 3.
    EXPECT_NEAR(det, 3.0f, 1e-4);
    ExpectNear(MatrixMultiply(m, inv), MatrixIdentity(), 1e-5f);

    // This matrix starts as a translation by 9 so the test can see that a failed inverse of the
    // singular scaling (zero y) leaves the output as it was. This call passes no determinant
    // pointer.
    Matrix untouched = MatrixTranslation(9, 9, 9);
    EXPECT_FALSE(MatrixInverse(MatrixScaling(1, 0, 1), &untouched));
    EXPECT_EQ(untouched.m[3][0], 9.0f);

    // The battle's camera is the identity.
    ExpectNear(MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}), MatrixIdentity(), 0.0f);
    // Elsewhere the eye goes to the origin and the target straight ahead on +z.
    const Matrix view = MatrixLookAtLH({1, 2, 3}, {4, 6, 3}, {0, 0, 1});
    // The eye is at (1, 2, 3) and the target at (4, 6, 3), √(9 + 16) = 5 apart, so the target
    // lands at view (0, 0, 5). With up along +z, a point one unit above the eye has view y = 1.
    const Vector3 eye = Vec3TransformCoord({1, 2, 3}, view);
    const Vector3 at = Vec3TransformCoord({4, 6, 3}, view);
    EXPECT_NEAR(Vec3Length(eye), 0.0f, 1e-5);
    EXPECT_NEAR(at.x, 0.0f, 1e-5);
    EXPECT_NEAR(at.y, 0.0f, 1e-5);
    EXPECT_NEAR(at.z, 5.0f, 1e-5);
    EXPECT_NEAR(Vec3TransformCoord({1, 2, 4}, view).y, 1.0f, 1e-5);  // up stays up
}

// One vertex lit under the battle's light, drawn as a point at view (0, 0, 5).
struct LightingCase {
    // Used as the test-name suffix by the instantiation's lambda, so it must be a valid gtest
    // name: letters, digits and underscores only.
    std::string name;
    bool normal;  // false: format 0x42, position and colour only
    // The vertex normal. It is ignored when normal is false.
    Vector3 n;
    bool specular;
    float power;
    // The whole pixel, with alpha forced to FF before comparing.
    std::uint32_t expected;
};

// Lets gtest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const LightingCase& c, std::ostream* os) {
    *os << c.name;
}

class Gfx3dLighting : public ::testing::TestWithParam<LightingCase> {};

TEST_P(Gfx3dLighting, OneVertex) {
    const LightingCase& c = GetParam();
    TestDevice t(640, 480);
    const Matrix projection = BattleProjection();
    t.device->SetTransform(TransformState::Projection, &projection);
    // Each channel is 0x33/255 = 0.2: the "ambient 0.2" in the case notes.
    t.Set(RenderState::Ambient, 0xFF333333u);
    t.Set(RenderState::SpecularEnable, c.specular ? 1u : 0u);
    const Light light = BattleLight();
    ASSERT_EQ(t.device->SetLight(0, &light), kOk);
    ASSERT_EQ(t.device->LightEnable(0, true), kOk);
    Material m;
    if (c.normal) {
        m.diffuse = {0.5f, 0.25f, 0.75f, 1};
        m.ambient = {0.2f, 0.2f, 0.2f, 1};
        // Red emissive 0.1 is why red leads when unlit: 0.1 + 0.2 × 0.2 = 0.14, against 0.04 for
        // green and blue. The lit values 0.64/0.29/0.79 add exactly 0.5/0.25/0.75, so N·L is 1
        // there.
        m.emissive = {0.1f, 0, 0, 0};
        m.specular = {1, 1, 1, 1};
        m.power = c.power;
    } else {
        // With kXyzDiffuse the vertex has no normal. The expected pure 0xFFFF0000 has nothing from
        // the ambient added.
        m.emissive = {1, 0, 0, 0};  // the grid's material; its vertices are red
    }
    ASSERT_EQ(t.device->SetMaterial(&m), kOk);
    t.ClearTo(0xFF000000u);
    if (c.normal) {
        t.device->SetFVF(kXyzNormal);
        const NormalVertex v{0, 0, 5, c.n.x, c.n.y, c.n.z};
        ASSERT_EQ(t.device->DrawPrimitiveUP(Primitive::PointList, 1, &v, sizeof v), kOk);
    } else {
        t.device->SetFVF(kXyzDiffuse);
        const ColorVertex v{0, 0, 5, 0xFFFF0000u};
        ASSERT_EQ(t.device->DrawPrimitiveUP(Primitive::PointList, 1, &v, sizeof v), kOk);
    }
    // View (0, 0, 5) has x/z = y/z = 0, so it lands at the centre pixel (320, 240). With specular
    // on, 0xA3 + 79 = 0xF2 and 0x4A + 79 = 0x99, while 0xC9 + 79 saturates to 0xFF.
    EXPECT_EQ(t.Pixel(320, 240) | 0xFF000000u, c.expected) << std::hex << t.Pixel(320, 240);
}

// Diffuse part, lit: emissive + 0.2 × ambient 0.2 + diffuse × N·L, 0.64/0.29/0.79 → A3 4A C9.
// Unlit: 0.14/0.04/0.04 → 24 0A 0A. Specular, local viewer at the origin: N·H = 0.888,
// 0.8 × 0.888⁸ × 255 = 78.9 → +79 (saturating); power 0 gives the full 0.8 → +204.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gfx3dLighting,
    ::testing::Values(
        LightingCase{"LitSideFacesAgainstTheDirection",
                     true,
                     {-0.57735f, 0.57735f, -0.57735f},
                     false,
                     8,
                     0xFFA34AC9u},
        LightingCase{"BackSideGetsAmbientAndEmissive",
                     true,
                     {0.57735f, -0.57735f, 0.57735f},
                     false,
                     8,
                     0xFF240A0Au},
        LightingCase{"NoNormalShowsTheEmissiveColour", false, {}, false, 0, 0xFFFF0000u},
        LightingCase{"SpecularAddedAfterTheStage",
                     true,
                     {-0.57735f, 0.57735f, -0.57735f},
                     true,
                     8,
                     0xFFF299FFu},
        LightingCase{
            "SpecularOnlyWhereLit", true, {0.57735f, -0.57735f, 0.57735f}, true, 8, 0xFF240A0Au},
        LightingCase{"PowerZeroIsFullSpecular",
                     true,
                     {-0.57735f, 0.57735f, -0.57735f},
                     true,
                     0,
                     0xFFFFFFFFu}),
    [](const ::testing::TestParamInfo<LightingCase>& p) { return p.param.name; });

TEST(Gfx3dStates, MaterialAndLightCalls) {
    TestDevice t;
    Material m;
    m.emissive = {0.5f, 0, 0, 0};
    ASSERT_EQ(t.device->SetMaterial(&m), kOk);
    // A null material is refused, and GetMaterial then shows the earlier emissive 0.5 still in
    // place.
    EXPECT_EQ(t.device->SetMaterial(nullptr), kErrInvalidCall);  // keeps the current one
    Material back;
    ASSERT_EQ(t.device->GetMaterial(&back), kOk);
    EXPECT_EQ(back.emissive.r, 0.5f);

    Light l;
    EXPECT_EQ(t.device->GetLight(3, &l), kErrInvalidCall);  // never set
    // Enabling a light slot that was never set stores a default light. Below it reads back as
    // directional, with diffuse red 1 and direction +z.
    ASSERT_EQ(t.device->LightEnable(3, true), kOk);         // stores the default light
    ASSERT_EQ(t.device->GetLight(3, &l), kOk);
    EXPECT_EQ(l.type, LightType::Directional);
    EXPECT_EQ(l.diffuse.r, 1.0f);
    EXPECT_EQ(l.direction.z, 1.0f);
    bool on = false;
    ASSERT_EQ(t.device->GetLightEnable(3, &on), kOk);
    EXPECT_TRUE(on);
    Light bad;
    // A light type outside the enumeration is refused, as is a null light.
    bad.type = static_cast<LightType>(7);
    EXPECT_EQ(t.device->SetLight(0, &bad), kErrInvalidCall);
    EXPECT_EQ(t.device->SetLight(0, nullptr), kErrInvalidCall);

    // Reset returns material and lights to their defaults.
    PresentParameters pp;
    pp.back_buffer_width = 64;
    pp.back_buffer_height = 64;
    pp.windowed = 1;
    // After the reset, the material is back to emissive 0 and light 3 is no longer known. Three
    // render states read back as 1, 2 and 1.
    ASSERT_EQ(t.device->Reset(&pp), kOk);
    ASSERT_EQ(t.device->GetMaterial(&back), kOk);
    EXPECT_EQ(back.emissive.r, 0.0f);
    EXPECT_EQ(t.device->GetLightEnable(3, &on), kErrInvalidCall);
    std::uint32_t value = 0;
    t.device->GetRenderState(RenderState::DiffuseMaterialSource, &value);
    EXPECT_EQ(value, 1u);
    t.device->GetRenderState(RenderState::SpecularMaterialSource, &value);
    EXPECT_EQ(value, 2u);
    t.device->GetRenderState(RenderState::LocalViewer, &value);
    EXPECT_EQ(value, 1u);
}

// A quad in front of the camera as 4 vertices and 6 indices; unlit, one colour.
struct BufferScene {
    // A 64 × 64 target, so Lit scans 4096 pixels.
    TestDevice t{64, 64};
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    BufferScene() {
        t.device->SetFVF(kXyzDiffuse);
        t.Set(RenderState::Lighting, 0);
        const Matrix p = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
        t.device->SetTransform(TransformState::Projection, &p);
        // ColorVertex is 16 bytes, so the vertex buffer is exactly 64 bytes with no spare room;
        // the Lock checks at the end of the buffer test rely on this. The index buffer holds six
        // 16-bit indices.
        EXPECT_EQ(t.device->CreateVertexBuffer(4 * sizeof(ColorVertex), kUsageWriteOnly,
                                               kXyzDiffuse, kPoolManaged, &vb),
                  kOk);
        EXPECT_EQ(
            t.device->CreateIndexBuffer(6 * 2, kUsageWriteOnly, Format::Index16, kPoolManaged, &ib),
            kOk);
        void* data = nullptr;
        EXPECT_EQ(vb->Lock(0, 0, &data, 0), kOk);
        const ColorVertex quad[4] = {{-1, 1, 3, 0xFF00FF00u},
                                     {1, 1, 3, 0xFF00FF00u},
                                     {1, -1, 3, 0xFF00FF00u},
                                     {-1, -1, 3, 0xFF00FF00u}};
        std::memcpy(data, quad, sizeof quad);
        vb->Unlock();
        EXPECT_EQ(ib->Lock(0, 0, &data, 0), kOk);
        // The two triangles 0-1-2 and 0-2-3 are the ones a fan over vertices 0 to 3 makes. That is
        // why the fan draw must light the same pixel count as the indexed one.
        const std::uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        std::memcpy(data, idx, sizeof idx);
        ib->Unlock();
        // The stride matches the struct, as the vertex format requires.
        t.device->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
        t.device->SetIndices(ib);
    }
    // The scene owns both buffers and releases them. The device in t outlives this body.
    ~BufferScene() {
        vb->Release();
        ib->Release();
    }
    // Counts pixels whose colour, ignoring alpha, is not black.
    int Lit() const {
        int n = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                n += (t.Pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            }
        }
        return n;
    }
};

// With 4 vertices and 6 indices, each call below reaches outside the data. Start 2 plus 3 vertices
// needs index 4. A strip of 3 triangles needs 5 vertices. Index 3 lies beyond a 3-vertex range.
// Start index 3 plus 6 indices reaches 9. Base vertex 1 maps index 3 to 4. Index 0 is below a
// minimum of 1.
TEST(Gfx3dBuffers, OutOfRangeDrawsAreInvalidAndDrawNothing) {
    BufferScene s;
    const struct {
        const char* what;
        std::function<Result(Device*)> draw;
    } bad[] = {
        {"vertices past the end",
         [](Device* d) { return d->DrawPrimitive(Primitive::TriangleList, 2, 1); }},
        {"more primitives than vertices",
         [](Device* d) { return d->DrawPrimitive(Primitive::TriangleStrip, 0, 3); }},
        {"an index past the vertex range",
         [](Device* d) { return d->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 3, 0, 2); }},
        {"indices past the end",
         [](Device* d) { return d->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 4, 3, 2); }},
        {"base vertex moving the range out",
         [](Device* d) { return d->DrawIndexedPrimitive(Primitive::TriangleList, 1, 0, 4, 0, 2); }},
        {"negative base vertex",
         [](Device* d) {
             return d->DrawIndexedPrimitive(Primitive::TriangleList, -1, 0, 4, 0, 2);
         }},
        {"index below min_index",
         [](Device* d) { return d->DrawIndexedPrimitive(Primitive::TriangleList, 0, 1, 3, 0, 2); }},
    };
    for (const auto& b : bad) {
        s.t.ClearTo(0xFF000000u);
        EXPECT_EQ(b.draw(s.t.device), kErrInvalidCall) << b.what;
        // Rejected draws must not put any partial triangle on screen.
        EXPECT_EQ(s.Lit(), 0) << b.what;
    }
    s.t.ClearTo(0xFF000000u);
    ASSERT_EQ(s.t.device->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 4, 0, 2), kOk);
    const int indexed = s.Lit();
    // With a 1-radian FOV, cot 0.5 ≈ 1.83. The quad's edges at x = ±1, z = 3 land 32 ± 19.5 pixels
    // out, so it covers about 39 × 39 pixels, far above 200.
    EXPECT_GT(indexed, 200);
    s.t.ClearTo(0xFF000000u);
    ASSERT_EQ(s.t.device->DrawPrimitive(Primitive::TriangleFan, 0, 2), kOk);
    EXPECT_EQ(s.Lit(), indexed);

    void* data = nullptr;
    // Offset 60 plus 8 bytes reaches 68, past the 64-byte buffer, so it is refused and leaves the
    // pointer null. 56 + 8 ends exactly at the end and is allowed.
    EXPECT_EQ(s.vb->Lock(60, 8, &data, 0), kErrInvalidCall);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(s.vb->Lock(56, 8, &data, 0), kOk);
}

TEST(Gfx3dBuffers, ManagedBuffersKeepTheirContentsOverAReset) {
    BufferScene s;
    PresentParameters pp;
    pp.back_buffer_width = 64;
    pp.back_buffer_height = 64;
    pp.windowed = 1;
    pp.enable_auto_depth_stencil = 1;
    pp.auto_depth_stencil_format = Format::D16;
    s.t.device->InjectLost();
    ASSERT_EQ(s.t.device->Reset(&pp), kOk);
    // The reset unbound them; bound again, they draw what they held.
    s.t.device->BeginScene();
    // After the reset, no stream or vertex format is bound, so the draw is refused.
    EXPECT_EQ(s.t.device->DrawPrimitive(Primitive::TriangleFan, 0, 2), kErrInvalidCall);
    // The reset also dropped the vertex format, lighting and projection, so all of them are set
    // again before rebinding the buffers.
    s.t.device->SetFVF(kXyzDiffuse);
    s.t.Set(RenderState::Lighting, 0);
    const Matrix p = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
    s.t.device->SetTransform(TransformState::Projection, &p);
    s.t.device->SetStreamSource(0, s.vb, 0, sizeof(ColorVertex));
    s.t.device->SetIndices(s.ib);
    s.t.ClearTo(0xFF000000u);
    ASSERT_EQ(s.t.device->DrawIndexedPrimitive(Primitive::TriangleList, 0, 0, 4, 0, 2), kOk);
    EXPECT_GT(s.Lit(), 200);
    // The centre pixel holds the exact vertex green, alpha included, which shows the vertex data
    // itself came through the reset.
    EXPECT_EQ(s.t.Pixel(32, 32), 0xFF00FF00u);
}

}  // namespace
