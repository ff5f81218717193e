// Veldris's meshes in the text X format, flat-shaded, with their textures:
// Image\X1.x            the ship (under 400 triangles): nose along +z, flat and low (the hull
//                       stays within ±0.04 of y = 0 near the middle, so the reticle's squares
//                       show above and below it); hull, canopy (untextured, with a highlight)
//                       and engines
// Image\enemy3_2.x      every enemy (under 200): an eight-pointed star about 0.8 across facing
//                       −z, with a glowing eye
// Image\laser_beam_3.x  a thin beam 0.8 long along z (under 32), mostly emissive
// Image\X1_hull.png, Image\X1_engine.png, Image\enemy3_2_skin.png: their textures
// The light comes from the upper left behind the camera and materials carry no ambient, so
// every hull has some emissive colour for its shadow side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/canvas.h"
#include "assets/registry.h"

namespace {

using assets::Argb;
using assets::Canvas;
using assets::Paint;

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct MaterialSpec {
    float r, g, b, a;
    float power;
    float sr, sg, sb;
    float er, eg, eb;
    const char* texture;  // null: none
};

// Triangles with one normal each, pointing away from the centre of the part they belong to;
// texture coordinates projected from two axes.
class MeshBuilder {
  public:
    enum class Projection { kXZ, kXY };
    MeshBuilder(float uv_scale, Projection projection)
        : scale_(uv_scale), projection_(projection) {}

    void Triangle(V3 a, V3 b, V3 c, V3 centre, int material) {
        V3 n = Cross(b - a, c - a);
        const float length = std::sqrt(Dot(n, n));
        if (length == 0) {
            return;
        }
        n = {n.x / length, n.y / length, n.z / length};
        const V3 mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        if (Dot(n, mid - centre) < 0) {
            n = {-n.x, -n.y, -n.z};
        }
        for (const V3& p : {a, b, c}) {
            positions_.push_back(p);
            normals_.push_back(n);
        }
        materials_.push_back(material);
    }
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 centre, int material) {
        Triangle(a, b, c, centre, material);
        Triangle(a, c, d, centre, material);
    }
    // Rings of points joined side to side; the first and last rings capped (or closed to a
    // point when a ring has one point).
    void Loft(const std::vector<std::vector<V3>>& rings, int material) {
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            const auto& a = rings[r];
            const auto& b = rings[r + 1];
            const V3 centre = Centre(a, b);
            for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
                const V3 a0 = a[i % a.size()], a1 = a[(i + 1) % a.size()];
                const V3 b0 = b[i % b.size()], b1 = b[(i + 1) % b.size()];
                if (a.size() == 1) {
                    Triangle(a0, b0, b1, centre, material);
                } else if (b.size() == 1) {
                    Triangle(a0, a1, b0, centre, material);
                } else {
                    Quad(a0, a1, b1, b0, centre, material);
                }
            }
        }
        for (const auto* cap : {&rings.front(), &rings.back()}) {
            if (cap->size() < 3) {
                continue;
            }
            const V3 inside = Centre(rings.front(), rings.back());
            for (std::size_t i = 1; i + 1 < cap->size(); ++i) {
                Triangle((*cap)[0], (*cap)[i], (*cap)[i + 1], inside, material);
            }
        }
    }
    std::size_t Faces() const { return materials_.size(); }

    std::vector<std::uint8_t> Write(const std::vector<MaterialSpec>& materials) const {
        std::string x = "xof 0303txt 0032\n// Made by the asset generator.\nMesh {\n";
        const std::size_t nv = positions_.size(), nf = materials_.size();
        auto number = [](float v) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.5f", static_cast<double>(v));
            return std::string(buffer);
        };
        auto end = [](std::size_t i, std::size_t n) { return i + 1 < n ? ",\n" : ";\n"; };
        auto faces = [&] {
            std::string f = std::to_string(nf) + ";\n";
            for (std::size_t i = 0; i < nf; ++i) {
                f += "3;" + std::to_string(3 * i) + "," + std::to_string(3 * i + 1) + "," +
                     std::to_string(3 * i + 2) + ";" + end(i, nf);
            }
            return f;
        };
        x += std::to_string(nv) + ";\n";
        for (std::size_t i = 0; i < nv; ++i) {
            const V3& p = positions_[i];
            x += number(p.x) + ";" + number(p.y) + ";" + number(p.z) + ";" + end(i, nv);
        }
        x += faces();
        x += "MeshNormals {\n" + std::to_string(nv) + ";\n";
        for (std::size_t i = 0; i < nv; ++i) {
            const V3& n = normals_[i];
            x += number(n.x) + ";" + number(n.y) + ";" + number(n.z) + ";" + end(i, nv);
        }
        x += faces() + "}\nMeshTextureCoords {\n" + std::to_string(nv) + ";\n";
        for (std::size_t i = 0; i < nv; ++i) {
            const V3& p = positions_[i];
            const float v = projection_ == Projection::kXZ ? p.z : p.y;
            x += number(0.5f + p.x / scale_) + ";" + number(0.5f - v / scale_) + ";" + end(i, nv);
        }
        x += "}\nMeshMaterialList {\n" + std::to_string(materials.size()) + ";\n" +
             std::to_string(nf) + ";\n";
        for (std::size_t i = 0; i < nf; ++i) {
            x += std::to_string(materials_[i]) + end(i, nf);
        }
        for (const MaterialSpec& m : materials) {
            x += "Material {\n" + number(m.r) + ";" + number(m.g) + ";" + number(m.b) + ";" +
                 number(m.a) + ";;\n" + number(m.power) + ";\n" + number(m.sr) + ";" +
                 number(m.sg) + ";" + number(m.sb) + ";;\n" + number(m.er) + ";" + number(m.eg) +
                 ";" + number(m.eb) + ";;\n";
            if (m.texture != nullptr) {
                x += "TextureFilename { \"" + std::string(m.texture) + "\"; }\n";
            }
            x += "}\n";
        }
        x += "}\n}\n";
        return {x.begin(), x.end()};
    }

  private:
    static V3 Centre(const std::vector<V3>& a, const std::vector<V3>& b) {
        V3 c{0, 0, 0};
        for (const auto* ring : {&a, &b}) {
            for (const V3& p : *ring) {
                c = {c.x + p.x, c.y + p.y, c.z + p.z};
            }
        }
        const auto n = static_cast<float>(a.size() + b.size());
        return {c.x / n, c.y / n, c.z / n};
    }

    float scale_;
    Projection projection_;
    std::vector<V3> positions_, normals_;
    std::vector<int> materials_;
};

// A flat hexagon across x at depth z: half width w, half height h, raised by lift.
std::vector<V3> Hexagon(float z, float w, float h, float lift = 0) {
    return {{w, lift, z},  {w / 2, lift + h, z},  {-w / 2, lift + h, z},
            {-w, lift, z}, {-w / 2, lift - h, z}, {w / 2, lift - h, z}};
}

// n points round an axis along z at (cx, cy), radius r.
std::vector<V3> Circle(float cx, float cy, float z, float r, int n) {
    std::vector<V3> ring;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z});
    }
    return ring;
}

// A slab between two outlines (top and bottom), quads joining them.
void Slab(MeshBuilder& m, const std::vector<V3>& top, const std::vector<V3>& bottom, int material) {
    m.Loft({top, bottom}, material);
}

void BuildShip(std::vector<std::uint8_t>& out) {
    MeshBuilder m(1.2f, MeshBuilder::Projection::kXZ);
    // Fuselage: flat hexagons from the tail to a pointed nose.
    m.Loft({Hexagon(-0.5f, 0.07f, 0.02f),
            Hexagon(-0.3f, 0.1f, 0.026f),
            Hexagon(0.1f, 0.09f, 0.026f),
            Hexagon(0.38f, 0.05f, 0.018f),
            {{0, 0, 0.62f}}},
           0);
    // Canopy on the fuselage's back.
    m.Loft({{{0, 0.026f, -0.02f}},
            Hexagon(0.08f, 0.032f, 0.012f, 0.03f),
            Hexagon(0.2f, 0.03f, 0.01f, 0.028f),
            {{0, 0.022f, 0.32f}}},
           1);
    for (float side : {-1.0f, 1.0f}) {
        // A swept wing, thin at the tip.
        const float root = 0.085f * side, tip = 0.56f * side;
        Slab(m,
             {{root, 0.012f, 0.16f},
              {tip, 0.005f, -0.3f},
              {tip, 0.005f, -0.44f},
              {root, 0.012f, -0.36f}},
             {{root, -0.012f, 0.16f},
              {tip, -0.005f, -0.3f},
              {tip, -0.005f, -0.44f},
              {root, -0.012f, -0.36f}},
             0);
        // An engine pod under each wing, glowing at the back.
        const float px = 0.3f * side;
        m.Loft({Circle(px, -0.01f, -0.52f, 0.04f, 8),
                Circle(px, -0.01f, -0.1f, 0.045f, 8),
                {{px, -0.01f, 0.08f}}},
               2);
        // A fin at the wing tip.
        Slab(m,
             {{tip + 0.004f * side, 0.005f, -0.3f},
              {tip + 0.004f * side, 0.1f, -0.42f},
              {tip + 0.004f * side, 0.1f, -0.48f},
              {tip + 0.004f * side, 0.005f, -0.44f}},
             {{tip - 0.004f * side, 0.005f, -0.3f},
              {tip - 0.004f * side, 0.1f, -0.42f},
              {tip - 0.004f * side, 0.1f, -0.48f},
              {tip - 0.004f * side, 0.005f, -0.44f}},
             2);
    }
    out = m.Write({
        {0.78f, 0.8f, 0.86f, 1, 20, 0.35f, 0.35f, 0.4f, 0.24f, 0.26f, 0.32f, "Image\\X1_hull.png"},
        {0.1f, 0.32f, 0.7f, 1, 40, 1, 1, 1, 0.05f, 0.14f, 0.32f, nullptr},
        {0.85f, 0.55f, 0.35f, 1, 10, 0.2f, 0.2f, 0.2f, 0.3f, 0.16f, 0.08f, "Image\\X1_engine.png"},
    });
}

void BuildEnemy(std::vector<std::uint8_t>& out) {
    MeshBuilder m(0.8f, MeshBuilder::Projection::kXY);
    std::vector<V3> front, back;
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 16.0f + 0.19635f;
        const float r = i % 2 == 0 ? 0.4f : 0.2f;
        front.push_back({r * std::cos(a), r * std::sin(a), -0.06f});
        back.push_back({r * std::cos(a), r * std::sin(a), 0.06f});
    }
    // The star is not convex but every edge faces away from its centre: the faces fan from
    // there and the sides join the two outlines.
    const V3 centre{0, 0, 0};
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t j = (i + 1) % 16;
        m.Triangle({0, 0, -0.06f}, front[i], front[j], centre, 0);
        m.Triangle({0, 0, 0.06f}, back[i], back[j], centre, 0);
        m.Quad(front[i], front[j], back[j], back[i], centre, 0);
    }
    // The eye: a low cone out of the front.
    m.Loft({Circle(0, 0, -0.06f, 0.13f, 8), {{0, 0, -0.16f}}}, 1);
    out = m.Write({
        {0.8f, 0.36f, 0.3f, 1, 12, 0.4f, 0.3f, 0.3f, 0.34f, 0.1f, 0.08f,
         "Image\\enemy3_2_skin.png"},
        {1, 0.85f, 0.3f, 1, 30, 1, 1, 1, 0.9f, 0.6f, 0.1f, nullptr},
    });
}

void BuildLaser(std::vector<std::uint8_t>& out) {
    MeshBuilder m(1.0f, MeshBuilder::Projection::kXZ);
    m.Loft({{{0, 0, -0.4f}},
            Circle(0, 0, -0.3f, 0.025f, 4),
            Circle(0, 0, 0.3f, 0.025f, 4),
            {{0, 0, 0.4f}}},
           0);
    out = m.Write({{0.4f, 0.9f, 1, 1, 0, 0, 0, 0, 0.55f, 0.95f, 1, nullptr}});
}

void DrawHull(Canvas& c) {
    c.FillRect(0, 0, 128, 128,
               Paint::Linear(0, 0, Argb(255, 214, 220, 232), 128, 128, Argb(255, 150, 160, 180)));
    for (int i = 16; i < 128; i += 24) {
        c.FillRect(0, static_cast<float>(i), 128, 1, Argb(255, 110, 118, 136));
        c.FillRect(static_cast<float>(i), 0, 1, 128, Argb(255, 120, 128, 146));
    }
    // A blue stripe down the middle and red wing-tip marks.
    c.FillRect(58, 0, 12, 128, Argb(255, 40, 90, 200));
    c.FillRect(0, 70, 10, 40, Argb(255, 200, 50, 40));
    c.FillRect(118, 70, 10, 40, Argb(255, 200, 50, 40));
}

void DrawEngine(Canvas& c) {
    c.FillRect(0, 0, 64, 64, Argb(255, 90, 84, 80));
    for (int y = 0; y < 64; y += 8) {
        c.FillRect(0, static_cast<float>(y), 64, 3, Argb(255, 240, 150, 60));
    }
}

void DrawEnemySkin(Canvas& c) {
    c.FillRect(0, 0, 128, 128,
               Paint::Radial(64, 64, 90, Argb(255, 240, 120, 90), Argb(255, 90, 20, 40)));
    for (int r = 16; r < 64; r += 14) {
        c.Ring(64, 64, static_cast<float>(r), 2, Argb(255, 60, 10, 30));
    }
}

}  // namespace

ASSET_BYTES("veldris", "Image\\X1.x", BuildShip);
ASSET_BYTES("veldris", "Image\\enemy3_2.x", BuildEnemy);
ASSET_BYTES("veldris", "Image\\laser_beam_3.x", BuildLaser);
ASSET_FILE("veldris", "Image\\X1_hull.png", 128, 128, DrawHull);
ASSET_FILE("veldris", "Image\\X1_engine.png", 64, 64, DrawEngine);
ASSET_FILE("veldris", "Image\\enemy3_2_skin.png", 128, 128, DrawEnemySkin);
