// A veldris battle frame at its busiest: background and score sprites, the 42 grid lines, the
// reticle, the ship (400 triangles), 18 enemies (200 each) and 8 lasers (32 each), textures of
// 256 × 256, under the battle's light, projection and states. Timed on the software device
// (one core) and, beside it, the same scene through Mesa's llvmpipe with fixed-function
// OpenGL offscreen (OSMesa), once with LP_NUM_THREADS=1 and once with its default threads.
// Prints the median frame time of each and the ratios. Each peer runs in a child process so
// that its thread setting is read fresh. The device and the one-thread peer are held to the
// first processor the bench may use; the peer with its default threads keeps them all.
#include <GL/gl.h>
#include <GL/osmesa.h>
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device_holder.h"
#include "device_setup.h"
#include "object_manager.h"
#include "platform/gfx/math.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_loader.h"
#include "platform/headless_host.h"
#include "platform/image/image.h"
#include "player_ship.h"
#include "x_mesh.h"

namespace {

namespace gfx = platform::gfx;
namespace fs = std::filesystem;

// Each measurement times 300 frames and reports medians of them.
constexpr int kFrames = 300;
// These frames run untimed before the 300, so costs paid on the first frames stay out of the
// medians.
constexpr int kWarmUp = 30;

// An ellipsoid of stacks × slices × 2 triangles with normals and texture coordinates.
struct Geometry {
    // Positions and normals hold three floats per vertex, uvs two, and indices three per triangle.
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint16_t> indices;
};

// Builds a grid of (stacks + 1) × (slices + 1) vertices, with phi running from pole to pole and
// theta around. For example, 10 × 20 gives 231 vertices and 10 × 20 × 2 = 400 triangles (the
// ship), 10 × 10 gives 200 (an enemy) and 2 × 8 gives 32 (a laser).
Geometry Ellipsoid(int stacks, int slices, float rx, float ry, float rz) {
    Geometry g;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = 3.1415927f * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float theta = 6.2831853f * static_cast<float>(j) / static_cast<float>(slices);
            // The unit-sphere direction serves as the normal and, scaled by the three radii, as
            // the position.
            const float nx = std::sin(phi) * std::cos(theta), ny = std::cos(phi),
                        nz = std::sin(phi) * std::sin(theta);
            g.positions.insert(g.positions.end(), {rx * nx, ry * ny, rz * nz});
            g.normals.insert(g.normals.end(), {nx, ny, nz});
            // The column j == slices repeats the position of j == 0 but with u = 1, so the texture
            // wraps around without running backwards across the seam.
            g.uvs.insert(g.uvs.end(), {static_cast<float>(j) / static_cast<float>(slices),
                                       static_cast<float>(i) / static_cast<float>(stacks)});
        }
    }
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // a is vertex (i, j) and b the one on the next stack. Each grid cell becomes the
            // triangles (a, b, a+1) and (a+1, b, b+1). With 16-bit indices a mesh may have at most
            // 65536 vertices; the largest here has 231.
            const auto a = static_cast<std::uint16_t>(i * (slices + 1) + j);
            const auto b = static_cast<std::uint16_t>(a + slices + 1);
            g.indices.insert(g.indices.end(), {a, b, static_cast<std::uint16_t>(a + 1),
                                               static_cast<std::uint16_t>(a + 1), b,
                                               static_cast<std::uint16_t>(b + 1)});
        }
    }
    return g;
}

// Writes the geometry as a text DirectX .x mesh. The face list is written twice because
// MeshNormals carries its own faces, which index the normals. Every list separates its entries
// with commas and ends with a semicolon.
void WriteX(const fs::path& path, const Geometry& g, const std::string& texture) {
    std::ofstream x(path);
    const std::size_t nv = g.positions.size() / 3, nf = g.indices.size() / 3;
    x << "xof 0303txt 0032\nMesh {\n" << nv << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        x << g.positions[3 * i] << ";" << g.positions[3 * i + 1] << ";" << g.positions[3 * i + 2]
          << ";" << (i + 1 < nv ? "," : ";") << "\n";
    }
    x << nf << ";\n";
    for (std::size_t f = 0; f < nf; ++f) {
        x << "3;" << g.indices[3 * f] << "," << g.indices[3 * f + 1] << "," << g.indices[3 * f + 2]
          << ";" << (f + 1 < nf ? "," : ";") << "\n";
    }
    x << "MeshNormals {\n" << nv << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        x << g.normals[3 * i] << ";" << g.normals[3 * i + 1] << ";" << g.normals[3 * i + 2] << ";"
          << (i + 1 < nv ? "," : ";") << "\n";
    }
    x << nf << ";\n";
    for (std::size_t f = 0; f < nf; ++f) {
        x << "3;" << g.indices[3 * f] << "," << g.indices[3 * f + 1] << "," << g.indices[3 * f + 2]
          << ";" << (f + 1 < nf ? "," : ";") << "\n";
    }
    x << "}\nMeshTextureCoords {\n" << nv << ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        x << g.uvs[2 * i] << ";" << g.uvs[2 * i + 1] << ";" << (i + 1 < nv ? "," : ";") << "\n";
    }
    // A single material is used by all faces. Its diffuse 0.8, power 20, specular 0.6 and emissive
    // 0.05 are the values PeerFrame gives OpenGL, so both paths light the meshes alike. The
    // texture name is relative, so it resolves against the current directory, which DeviceFrame
    // sets to dir.
    x << "}\nMeshMaterialList { 1; 1; 0;;\n Material { 0.8;0.8;0.8;1.0;; 20.0; 0.6;0.6;0.6;; "
         "0.05;0.05;0.05;; TextureFilename { \""
      << texture << "\"; } }\n}\n}\n";
}

// Draws a checkerboard of 16-pixel squares in light and dark grey, tinted by XOR with seed, always
// opaque. For example, pixel (16, 0) has 16/16 + 0 odd, so it gets 0xC0C0C0 ^ seed. The seeds used
// here stay below the alpha byte, so they never touch alpha.
std::vector<std::uint32_t> Picture(int w, int h, std::uint32_t seed) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            px[static_cast<std::size_t>(y) * w + x] =
                0xFF000000u | ((((x / 16 + y / 16) & 1) != 0 ? 0xC0C0C0u : 0x404040u) ^ seed);
        }
    }
    return px;
}

// Where each object sits: the ship, 18 enemies across the field, 8 lasers ahead of the ship.
struct Placement {
    float x, y, z;
};
// The enemies form 6 columns by 3 rows: x runs from -4.5 to 4.5 in steps of 1.8, y takes -1.5, 0
// and 1.5, and depth cycles with i % 5 from 7 to 13. For example, i = 7 gives (-2.7, 0, 10).
std::vector<Placement> Enemies() {
    std::vector<Placement> p;
    for (int i = 0; i < 18; ++i) {
        p.push_back({-4.5f + static_cast<float>(i % 6) * 1.8f,
                     -1.5f + static_cast<float>(i / 6) * 1.5f,
                     7.0f + static_cast<float>(i % 5) * 1.5f});
    }
    return p;
}
// The lasers come in pairs at x = ±0.1, at depths 4.0, 5.2, 6.4 and 7.6.
std::vector<Placement> Lasers() {
    std::vector<Placement> p;
    for (int i = 0; i < 8; ++i) {
        p.push_back({(i % 2 == 0 ? 0.1f : -0.1f), 0.0f, 4.0f + static_cast<float>(i / 2) * 1.2f});
    }
    return p;
}

// Each shape is built once. main builds them through WriteX before forking, so every child
// inherits them ready-made.
const Geometry& ShipShape() {
    static const Geometry g = Ellipsoid(10, 20, 0.6f, 0.15f, 0.4f);
    return g;
}
const Geometry& EnemyShape() {
    static const Geometry g = Ellipsoid(10, 10, 0.4f, 0.4f, 0.1f);
    return g;
}
const Geometry& LaserShape() {
    static const Geometry g = Ellipsoid(2, 8, 0.03f, 0.03f, 0.4f);
    return g;
}

// For an even count this takes the upper middle, which is element 150 of 300. The vector must not
// be empty; TimeFrames always passes kFrames values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median wall time and median processor time (all threads of the process) of one frame.
struct Timing {
    // -1 marks a measurement that did not happen. A peer that fails returns this default, so its
    // row prints -1 values and negative ratios.
    double wall = -1, cpu = -1;
};

// This clock sums all threads of the process. For llvmpipe with several threads, cpu can therefore
// exceed wall.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Runs the warm-up frames, then times each remaining frame in both clocks.
Timing TimeFrames(const std::function<void()>& frame) {
    for (int i = 0; i < kWarmUp; ++i) {
        frame();
    }
    std::vector<double> wall, cpu;
    for (int i = 0; i < kFrames; ++i) {
        // The wall clock starts before the processor clock and stops after it, so each wall span
        // encloses its cpu span.
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs();
        frame();
        cpu.push_back(CpuMs() - c0);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    // The two medians are taken independently and may come from different frames.
    return {Median(wall), Median(cpu)};
}

// ---- The software device, through the game's own objects and meshes ----

Timing DeviceFrame(const fs::path& dir) {
    // The headless host stays current for the whole measurement and is cleared after the device is
    // released.
    platform::HeadlessHost host;
    platform::SetCurrentHost(&host);
    // The game's loaders open space.png, digits.png, the .x files and the textures those files
    // name by relative path, and main writes all of them into dir.
    fs::current_path(dir);
    gfx::Direct3D* d3d = gfx::Direct3D::Create(32);
    // The global device is set before any mesh or object is created and cleared only just before
    // the device is released.
    gfx::Device* d = veldris::CreateGameDevice(d3d, nullptr);
    veldris::ActiveDevice = d;
    // These states mirror the peer's: lighting and depth testing on, no culling, specular on. The
    // ambient byte 0x33 is 51/255 = 0.2, the peer's ambient.
    d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    d->SetRenderState(gfx::RenderState::Lighting, 1);
    d->SetRenderState(gfx::RenderState::ZEnable, 1);
    d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::Cull::None));
    d->SetRenderState(gfx::RenderState::SpecularEnable, 1);
    d->SetRenderState(gfx::RenderState::Ambient, 0xFF333333u);
    // Modulate multiplies each texel by the lit colour, which is the default texture environment
    // the OpenGL peer relies on.
    d->SetTextureStageState(0, gfx::StageState::AlphaOp,
                            static_cast<std::uint32_t>(gfx::TextureOp::Modulate));
    d->SetTextureStageState(0, gfx::StageState::ColorOp,
                            static_cast<std::uint32_t>(gfx::TextureOp::Modulate));
    gfx::Light light;
    light.diffuse = {1, 1, 1, 0};
    light.specular = {0.8f, 0.8f, 0.8f, 0};
    // This is the direction the light travels. The peer gives OpenGL the opposite vector, (-1, 1,
    // -1), which points toward the light.
    light.direction = {1, -1, 1};
    d->SetLight(0, &light);
    d->LightEnable(0, true);
    gfx::Texture* background = nullptr;
    gfx::Texture* digits = nullptr;
    gfx::CreateTextureFromFile(d, "space.png", &background);
    gfx::CreateTextureFromFile(d, "digits.png", &digits);
    gfx::SpriteBatch* sprites = nullptr;
    gfx::SpriteBatch::Create(d, &sprites);

    // These are the meshes main wrote from the same Geometry the peer draws directly.
    veldris::XMesh* ship_mesh = veldris::CreateXMesh("ship.x");
    veldris::XMesh* enemy_mesh = veldris::CreateXMesh("enemy.x");
    veldris::XMesh* laser_mesh = veldris::CreateXMesh("laser.x");
    auto* objects = new veldris::ObjectManager();
    // The ship sits at z = 3, the same place the peer draws it.
    veldris::PlayerShip* ship = veldris::CreatePlayerShip(0);
    ship->Init();
    ship->SetMesh(ship_mesh);
    ship->SetPosition({0, 0, 3});
    objects->Add(ship, nullptr);
    for (const Placement& p : Enemies()) {
        veldris::GameObject* e = veldris::CreateGameObject(0);
        e->Init();
        e->SetMesh(enemy_mesh);
        e->SetPosition({p.x, p.y, p.z});
        objects->Add(e, nullptr);
    }
    for (const Placement& p : Lasers()) {
        veldris::GameObject* l = veldris::CreateGameObject(0);
        l->Init();
        l->SetMesh(laser_mesh);
        l->SetPosition({p.x, p.y, p.z});
        objects->Add(l, nullptr);
    }
    // The grid and reticle are coloured through emission: red for the grid, green for the reticle.
    gfx::Material grid, reticle;
    grid.emissive = {1, 0, 0, 0};
    reticle.emissive = {0, 1, 0, 0};
    struct LineVertex {
        float x, y, z;
        std::uint32_t color;
    };
    std::vector<LineVertex> grid_lines;
    // 21 lines run along z at x = -10 to 10, and 21 more run across at depths shifted by -0.4.
    // That makes the 42 lines drawn below.
    for (int i = 0; i <= 20; ++i) {
        grid_lines.push_back({static_cast<float>(i - 10), -1, 0, 0xFFFF0000u});
        grid_lines.push_back({static_cast<float>(i - 10), -1, 20, 0xFFFF0000u});
    }
    for (int i = 0; i <= 20; ++i) {
        const float z = static_cast<float>(i) - 0.4f;
        grid_lines.push_back({-10, -1, z, 0xFFFF0000u});
        grid_lines.push_back({10, -1, z, 0xFFFF0000u});
    }
    // Two closed squares, each with 5 vertices whose last repeats the first, giving 4 segments
    // each. Their z of 2 and 4 is relative to the ship, whose translation of 3 places them at 5
    // and 7, where the peer draws them.
    const LineVertex squares[2][5] = {{{0.1f, 0.1f, 2, 0xFF00FF00u},
                                       {-0.1f, 0.1f, 2, 0xFF00FF00u},
                                       {-0.1f, -0.1f, 2, 0xFF00FF00u},
                                       {0.1f, -0.1f, 2, 0xFF00FF00u},
                                       {0.1f, 0.1f, 2, 0xFF00FF00u}},
                                      {{0.1f, 0.1f, 4, 0xFF00FF00u},
                                       {-0.1f, 0.1f, 4, 0xFF00FF00u},
                                       {-0.1f, -0.1f, 4, 0xFF00FF00u},
                                       {0.1f, -0.1f, 4, 0xFF00FF00u},
                                       {0.1f, 0.1f, 4, 0xFF00FF00u}}};
    // The camera sits at the origin, looking along +z in a left-handed frame. The near and far
    // planes (0.1 and 20) match the peer's glFrustum.
    const gfx::Matrix view = gfx::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const gfx::Matrix projection = gfx::MatrixPerspectiveFovLH(120.0f, 1.3333334f, 0.1f, 20.0f);
    const gfx::Matrix identity;

    auto frame = [&] {
        // Colour and depth are cleared on every frame, so no frame depends on the one before it.
        d->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
        d->BeginScene();
        d->SetTransform(gfx::TransformState::View, &view);
        d->SetTransform(gfx::TransformState::Projection, &projection);
        // Only the sprites are blended; blending goes off again before the 3D pass.
        d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
        sprites->Begin(gfx::kSpriteAlphaBlend);
        // Three 32 × 32 digit cells go at x = 0, 32 and 64, then the background, in the same order
        // the peer draws them.
        const gfx::Rect digit{0, 0, 32, 32}, whole{0, 0, 640, 480};
        for (int i = 0; i < 3; ++i) {
            const gfx::Vector3 at{static_cast<float>(32 * i), 0, 0};
            sprites->Draw(digits, &digit, nullptr, &at, 0xFFFFFFFFu);
        }
        const gfx::Vector3 centre{320, 240, 0};
        // Passing the centre as both pivot and position puts the middle of the 640 × 480 picture
        // at (320, 240), so it covers the whole target.
        sprites->Draw(background, &whole, &centre, &centre, 0xFFFFFFFFu);
        sprites->End();
        d->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0);
        d->SetTransform(gfx::TransformState::World, &identity);
        d->SetMaterial(&grid);
        d->SetFVF(gfx::kFvfXyz | gfx::kFvfDiffuse);
        d->SetTexture(0, nullptr);
        // For a line list the count is the number of lines, 42, not the number of vertices.
        d->DrawPrimitiveUP(gfx::Primitive::LineList, 42, grid_lines.data(), sizeof(LineVertex));
        const gfx::Matrix at_ship = gfx::MatrixTranslation(0, 0, 3);
        d->SetTransform(gfx::TransformState::World, &at_ship);
        d->SetMaterial(&reticle);
        for (const auto& square : squares) {
            d->DrawPrimitiveUP(gfx::Primitive::LineStrip, 4, square, sizeof(LineVertex));
        }
        // These calls run every frame, so each timed frame includes the ship's attitude work
        // before the objects draw.
        ship->BankRight();
        ship->ApplyAttitude();
        objects->DrawAll();
        // The frame ends at EndScene with no Present, so the timing covers drawing only.
        d->EndScene();
    };
    const Timing median = TimeFrames(frame);
    // Saves the back buffer of the last timed frame for inspection.
    gfx::SaveFramePng(d->BackBuffer(), "device_frame.png");
    // Everything created from the device is released before the device, and the device before d3d.
    objects->Destroy();
    ship_mesh->Destroy();
    enemy_mesh->Destroy();
    laser_mesh->Destroy();
    sprites->Release();
    background->Release();
    digits->Release();
    veldris::ActiveDevice = nullptr;
    d->Release();
    d3d->Release();
    platform::SetCurrentHost(nullptr);
    return median;
}

// ---- The same scene through OSMesa ----

GLuint GlTexture(const std::vector<std::uint32_t>& argb, int w, int h) {
    // Reorders each 0xAARRGGBB value into the R, G, B, A bytes that GL_RGBA with GL_UNSIGNED_BYTE
    // expects. For example, 0xFFC0C0C0 becomes C0 C0 C0 FF.
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t c : argb) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // There are no mipmaps, so the minifying filter must not use them. OpenGL's default filter
    // does, and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return id;
}

// Draws one mesh translated to p. The caller must have enabled the vertex, normal and texture
// coordinate arrays; PeerFrame enables them around all its meshes.
void GlMesh(const Geometry& g, GLuint texture, const Placement& p) {
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glVertexPointer(3, GL_FLOAT, 0, g.positions.data());
    glNormalPointer(GL_FLOAT, 0, g.normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, g.uvs.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indices.size()), GL_UNSIGNED_SHORT,
                   g.indices.data());
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

Timing PeerFrame(const fs::path& dir) {
    // Requests a 16-bit depth buffer with no stencil or accumulation buffer, rendering into buffer
    // at 640 × 480. If either call fails, the result keeps its -1 values.
    OSMesaContext ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    std::vector<std::uint8_t> buffer(640 * 480 * 4);
    if (ctx == nullptr || !OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, 640, 480)) {
        return {};
    }
    // These are the same sizes and seeds main saved as PNGs, so both paths sample identical
    // texels. The peer builds them in memory rather than reading dir.
    const GLuint background = GlTexture(Picture(640, 480, 0x102030), 640, 480);
    const GLuint digits = GlTexture(Picture(320, 32, 0x303030), 320, 32);
    const GLuint ship_tex = GlTexture(Picture(256, 256, 0x200000), 256, 256);
    const GLuint enemy_tex = GlTexture(Picture(256, 256, 0x002000), 256, 256);
    const GLuint laser_tex = GlTexture(Picture(256, 256, 0x000020), 256, 256);
    (void)dir;
    const float cot = 1.0f / std::tan(60.0f);
    auto frame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Sprites: screen pixels, no depth, blended.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A top of 0 and a bottom of 480 make y run downward in pixels, as sprite coordinates do.
        glOrtho(0, 640, 480, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, digits);
        for (int i = 0; i < 3; ++i) {
            glBegin(GL_QUADS);
            const float x = 32.0f * static_cast<float>(i);
            glTexCoord2f(0, 0), glVertex2f(x, 0);
            // u = 0.1 of the 320-pixel-wide digit picture is 32 pixels, the same 32 × 32 cell as
            // the device's digit rectangle.
            glTexCoord2f(0.1f, 0), glVertex2f(x + 32, 0);
            glTexCoord2f(0.1f, 1), glVertex2f(x + 32, 32);
            glTexCoord2f(0, 1), glVertex2f(x, 32);
            glEnd();
        }
        glBindTexture(GL_TEXTURE_2D, background);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(0, 0);
        glTexCoord2f(1, 0), glVertex2f(640, 0);
        glTexCoord2f(1, 1), glVertex2f(640, 480);
        glTexCoord2f(0, 1), glVertex2f(0, 480);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        // The 3D pass: the battle's frustum, +z into the screen as the game's view has it.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The half-height at the near plane is near / cot, and the half-width is that times 4:3.
        const float top = 0.1f / cot, right = top * 1.3333334f;
        glFrustum(-right, right, -top, top, 0.1, 20.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Flipping z turns OpenGL's view, which looks down -z, into the game's view along +z, so
        // the same placements land in front of the camera. Culling is off on both paths, so the
        // reversed winding does not matter.
        glScalef(1, 1, -1);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // w = 0 makes this a directional light pointing toward (-1, 1, -1).
        const GLfloat to_light[4] = {-1, 1, -1, 0}, white[4] = {1, 1, 1, 1},
                      spec[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, to_light);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, spec);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
        // Separate specular colour adds the highlight after texturing instead of having the
        // texture multiply it.
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        const GLfloat red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, black[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, red);
        // With black ambient, the grid and reticle show only their emission colour.
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
        glBegin(GL_LINES);
        for (int i = 0; i <= 20; ++i) {
            glVertex3f(static_cast<float>(i - 10), -1, 0),
                glVertex3f(static_cast<float>(i - 10), -1, 20);
        }
        for (int i = 0; i <= 20; ++i) {
            const float z = static_cast<float>(i) - 0.4f;
            glVertex3f(-10, -1, z), glVertex3f(10, -1, z);
        }
        glEnd();
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, green);
        // The + 3 places the squares where the device's world translation to the ship puts them.
        for (float z : {2.0f, 4.0f}) {
            glBegin(GL_LINE_STRIP);
            glVertex3f(0.1f, 0.1f, z + 3), glVertex3f(-0.1f, 0.1f, z + 3);
            glVertex3f(-0.1f, -0.1f, z + 3), glVertex3f(0.1f, -0.1f, z + 3);
            glVertex3f(0.1f, 0.1f, z + 3);
            glEnd();
        }
        // These match the material written into the .x files.
        const GLfloat grey[4] = {0.8f, 0.8f, 0.8f, 1}, shine[4] = {0.6f, 0.6f, 0.6f, 1},
                      glow[4] = {0.05f, 0.05f, 0.05f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, glow);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        GlMesh(ShipShape(), ship_tex, {0, 0, 3});
        for (const Placement& p : Enemies()) {
            GlMesh(EnemyShape(), enemy_tex, p);
        }
        for (const Placement& p : Lasers()) {
            GlMesh(LaserShape(), laser_tex, p);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // llvmpipe may finish rasterizing after the calls return. Waiting here keeps each frame's
        // work inside its own timing instead of spilling into the next frame.
        glFinish();
    };
    const Timing median = TimeFrames(frame);
    // buffer outlives the context because both live in this scope and the context is destroyed
    // first.
    OSMesaDestroyContext(ctx);
    return median;
}

// Runs the peer in a child process on `cpus` with LP_NUM_THREADS set (or left to its default).
Timing PeerInChild(const fs::path& dir, const char* threads, const cpu_set_t& cpus) {
    // The child sends its Timing back through the pipe as raw bytes. This works because both sides
    // run the same program image and Timing is two doubles.
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    // The child sets its affinity and LP_NUM_THREADS before PeerFrame creates the context, so
    // llvmpipe starts with these settings.
    if (pid == 0) {
        close(fds[0]);
        sched_setaffinity(0, sizeof cpus, &cpus);
        if (threads != nullptr) {
            setenv("LP_NUM_THREADS", threads, 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        const Timing ms = PeerFrame(dir);
        if (write(fds[1], &ms, sizeof ms) != sizeof ms) {
            // _exit skips exit handlers, static destructors and stdio flushing copied from the
            // parent, so output the parent has buffered is not printed twice.
            _exit(1);
        }
        _exit(0);
    }
    close(fds[1]);
    Timing ms;
    // If fork fails, or the child exits before writing, no other write end is open, so the read
    // returns end of file and the result falls back to the -1 values.
    if (read(fds[0], &ms, sizeof ms) != sizeof ms) {
        ms = {};
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child so it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
    return ms;
}

}  // namespace

// With --device-only the peers are left out (quicker comparisons of device builds).
int main(int argc, char** argv) {
    const bool device_only = argc > 1 && std::string(argv[1]) == "--device-only";
    // A directory per process id keeps concurrent runs from overwriting each other's files; it is
    // left in place afterwards.
    const fs::path dir = fs::temp_directory_path() / ("veldris_frame_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto save = [&](const char* name, int w, int h, std::uint32_t seed) {
        std::vector<std::uint8_t> png;
        const auto px = Picture(w, h, seed);
        platform::image::EncodePng({px.data(), w, h, w}, true, &png);
        platform::image::WriteFileBytes((dir / name).string(), png);
    };
    save("space.png", 640, 480, 0x102030);
    save("digits.png", 320, 32, 0x303030);
    save("ship.png", 256, 256, 0x200000);
    save("enemy.png", 256, 256, 0x002000);
    save("laser.png", 256, 256, 0x000020);
    // Each .x file names its texture relative to dir, where the matching PNG was just saved.
    WriteX(dir / "ship.x", ShipShape(), "ship.png");
    WriteX(dir / "enemy.x", EnemyShape(), "enemy.png");
    WriteX(dir / "laser.x", LaserShape(), "laser.png");

    cpu_set_t all;
    CPU_ZERO(&all);
    // Finds the lowest-numbered processor this process may run on; the device and the one-thread
    // peer are held to it.
    sched_getaffinity(0, sizeof all, &all);
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &all)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    // The peers run before the parent pins itself, and each child sets its own affinity in any
    // case. The default-threads peer gets every allowed processor.
    const Timing one_thread = device_only ? Timing{} : PeerInChild(dir, "1", one);
    const Timing many = device_only ? Timing{} : PeerInChild(dir, nullptr, all);
    // Pins the parent to that one processor for the software device.
    sched_setaffinity(0, sizeof one, &one);
    const Timing device = DeviceFrame(dir);
    std::printf(
        "veldris battle frame, medians of %d frames (ship 400, 18 x 200, 8 x 32 triangles)\n",
        kFrames);
    std::printf("                                  wall ms    cpu ms (all threads)\n");
    std::printf("  software device (cpu %d)        %8.3f  %8.3f\n", first, device.wall, device.cpu);
    if (device_only) {
        return 0;
    }
    // Above 1 means the device is faster. For example, 6 ms for the peer against 3 ms for the
    // device prints 2.00x.
    std::printf("  llvmpipe, LP_NUM_THREADS=1     %8.3f  %8.3f   device faster by %.2fx (wall)\n",
                one_thread.wall, one_thread.cpu, one_thread.wall / device.wall);
    // The device's wall time divided by that of multithreaded llvmpipe. For example, 3 ms against
    // 1.5 ms prints 2.00x.
    std::printf(
        "  llvmpipe, default threads      %8.3f  %8.3f   device takes %.2fx its wall time"
        " (%d cpus)\n",
        many.wall, many.cpu, device.wall / many.wall, CPU_COUNT(&all));
    std::printf("  last device frame: %s\n", (dir / "device_frame.png").c_str());
    return 0;
}
