// Text X-file meshes: geometry, normals, texture coordinates, frames and materials as the file
// gives them, and every malformed file refused cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/gfx_test_support.h"
#include "platform/gfx/math.h"
#include "platform/gfx/x_mesh.h"
#include "platform/image/image.h"

namespace {

using namespace gfx_test;
namespace fs = std::filesystem;

std::string ReadFixture(const char* name) {
    // The whole fixture is read byte for byte. A missing file gives an empty string, which the
    // truncation test asserts against.
    std::ifstream in(std::string(X_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class XMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own folder, named by the run's seed and the test's name. TearDown
        // deletes the folder with everything written into it.
        dir_ = fs::temp_directory_path() /
               ("x_mesh_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir_ / name).string();
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned and loaded. Binary mode keeps newlines unchanged.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Loads and, on success, keeps the results for the test to inspect and release.
    Result Load(const std::string& path) {
        // Releasing first lets one test load several times without leaking the previous mesh and
        // materials.
        Release();
        return LoadMeshFromX(path.c_str(), kMeshManaged, t_.device, &materials_, &count_, &mesh_);
    }
    void Release() {
        // Each pointer is set back to null, so a second Release, as in the destructor, does
        // nothing.
        if (mesh_ != nullptr) {
            mesh_->Release();
            mesh_ = nullptr;
        }
        if (materials_ != nullptr) {
            materials_->Release();
            materials_ = nullptr;
        }
    }
    // Runs before the members are destroyed, so the mesh and materials are released while the
    // device t_ still exists.
    ~XMeshTest() override { Release(); }

    // A bad file must fail as a whole with one line on stderr naming the file and the line.
    void ExpectRefused(const std::string& name, const std::string& text) {
        const std::string path = Write(name, text);
        ::testing::internal::CaptureStderr();
        const Result r = Load(path);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, kErrInvalidData) << name;
        EXPECT_EQ(mesh_, nullptr) << name;
        EXPECT_EQ(materials_, nullptr) << name;
        EXPECT_EQ(count_, 0u) << name;
        // Each case writes to its own path, so finding the path here ties the message to this
        // file.
        EXPECT_NE(err.find(path), std::string::npos) << name << ": " << err;
        EXPECT_NE(err.find("line "), std::string::npos) << name << ": " << err;
        // Exactly one newline: one line per failure, no matter how many parsing steps it passed
        // through.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << name << ": " << err;
    }

    TestDevice t_{64, 64};
    fs::path dir_;
    Mesh* mesh_ = nullptr;
    MaterialBuffer* materials_ = nullptr;
    std::uint32_t count_ = 0;
};

TEST_F(XMeshTest, CubeWithThreeMaterialsOneWithoutTexture) {
    ASSERT_EQ(Load(std::string(X_FIXTURES) + "/cube3.x"), kOk);
    ASSERT_NE(mesh_, nullptr);
    ASSERT_EQ(count_, 3u);
    const XMaterial* m = materials_->Materials();
    // The backslash is kept exactly as the file spells it; nothing is turned into a path.
    EXPECT_EQ(m[0].texture_filename, "Image\\t0.png");  // as stored
    EXPECT_EQ(m[1].texture_filename, "");
    EXPECT_EQ(m[2].texture_filename, "t2.png");
    EXPECT_FLOAT_EQ(m[0].material.diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(m[1].material.diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(m[0].material.power, 16.0f);
    EXPECT_FLOAT_EQ(m[1].material.specular.g, 1.0f);
    EXPECT_FLOAT_EQ(m[2].material.emissive.g, 0.5f);
    // The Material text holds diffuse RGBA, power, specular RGB and emissive RGB, with no ambient.
    // So ambient, alpha included, is expected to stay zero for every material.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i].material.ambient.r, 0.0f);
        EXPECT_EQ(m[i].material.ambient.a, 0.0f);
    }
    // Eight corners with three normals each; six quads fanned into twelve triangles.
    EXPECT_EQ(mesh_->GetNumVertices(), 24u);
    EXPECT_EQ(mesh_->GetNumFaces(), 12u);
    EXPECT_EQ(mesh_->GetFVF(), kFvfXyz | kFvfNormal | kFvfTex1);
    ASSERT_EQ(mesh_->SubsetCount(), 3u);
    for (std::uint32_t s = 0; s < 3; ++s) {
        EXPECT_EQ(mesh_->SubsetFaceCount(s), 4u);
    }

    // Each subset draws its own faces: seen from the front (−z), subset 0 holds the face
    // towards the camera; subsets 1 and 2 hold only faces seen edge-on or from behind.
    const Matrix view = MatrixLookAtLH({0, 0, -3}, {0, 0, 0}, {0, 1, 0});
    const Matrix projection = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
    t_.device->SetTransform(TransformState::View, &view);
    t_.device->SetTransform(TransformState::Projection, &projection);
    t_.Set(RenderState::Lighting, 0);
    int lit[3];
    for (std::uint32_t s = 0; s < 3; ++s) {
        t_.ClearTo(0xFF000000u);
        // Each subset is drawn alone on a cleared target, so lit[s] counts only its faces.
        ASSERT_EQ(mesh_->DrawSubset(s), kOk);
        lit[s] = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                lit[s] += (t_.Pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(lit[0], 200);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(lit[2], 0);
    // An index past the three subsets still succeeds and draws nothing.
    EXPECT_EQ(mesh_->DrawSubset(7), kOk);  // no such subset: nothing
}

TEST_F(XMeshTest, FramesNgonsReferencedMaterialsAndUnknownObjects) {
    ASSERT_EQ(Load(std::string(X_FIXTURES) + "/frames.x"), kOk);
    ASSERT_EQ(count_, 2u);  // Red, then white for the mesh without a list
    EXPECT_EQ(materials_->Materials()[0].material.diffuse.r, 1.0f);
    EXPECT_EQ(materials_->Materials()[0].material.diffuse.g, 0.0f);
    EXPECT_EQ(materials_->Materials()[1].material.diffuse.g, 1.0f);
    // Fanning a polygon of n sides gives n − 2 triangles: 5 − 2 = 3, plus the single triangle in
    // the second subset.
    EXPECT_EQ(mesh_->GetNumFaces(), 4u);  // the pentagon fanned into three, and one triangle
    EXPECT_EQ(mesh_->SubsetFaceCount(0), 3u);
    EXPECT_EQ(mesh_->SubsetFaceCount(1), 1u);
    // The file has no normals or texture coordinates, so only positions remain.
    EXPECT_EQ(mesh_->GetFVF(), kFvfXyz);
    // Both frames' matrices reach the inner triangle: (1, 0, 0) scaled by 2, moved by
    // (0, 0, 1), then by (10, 0, 0). Drawn as points, its corners land where those points do.
    const Matrix view = MatrixLookAtLH({11, 0.5f, -4}, {11, 0.5f, 1}, {0, 1, 0});
    const Matrix projection = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 20.0f);
    t_.device->SetTransform(TransformState::View, &view);
    t_.device->SetTransform(TransformState::Projection, &projection);
    t_.Set(RenderState::Lighting, 0);
    // Culling is off, so the triangle shows whichever way its corners wind after both frame
    // matrices.
    t_.Set(RenderState::CullMode, static_cast<std::uint32_t>(Cull::None));
    t_.ClearTo(0xFF000000u);
    ASSERT_EQ(mesh_->DrawSubset(1), kOk);
    // The triangle (10,0,1), (12,0,1), (10,2,1) seen from (11, 0.5, −4): its centroid is lit,
    // a point beside it is not.
    const Vector3 centroid =
        Vec3TransformCoord(Vec3TransformCoord({32.0f / 3, 2.0f / 3, 1}, view), projection);
    // Maps −1…1 onto the 64 pixels, with y flipped because rows run downward.
    const int cx = static_cast<int>((centroid.x + 1) * 32),
              cy = static_cast<int>((1 - centroid.y) * 32);
    EXPECT_NE(t_.Pixel(cx, cy) & 0xFFFFFF, 0u);
    // (12.5, 2) has (x − 10) + y = 4.5 > 2, so it lies outside the triangle's hypotenuse.
    const Vector3 beside = Vec3TransformCoord(Vec3TransformCoord({12.5f, 2, 1}, view), projection);
    EXPECT_EQ(
        t_.Pixel(static_cast<int>((beside.x + 1) * 32), static_cast<int>((1 - beside.y) * 32)) &
            0xFFFFFF,
        0u);
}

// One triangle whose material list holds the given materials (the first is used).
std::string TriangleWithMaterials(const std::string& before, std::size_t count,
                                  const std::string& list) {
    // The mesh is one triangle with one face. The material list has count entries and one face
    // index, 0, so only the first material is used. before goes ahead of the Mesh, so named
    // materials defined there can be referenced from the list.
    return "xof 0303txt 0032\n" + before + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n" +
           "MeshMaterialList { " + std::to_string(count) + "; 1; 0;;\n" + list + "}\n}\n";
}

std::string TexturedMaterial(const std::string& file) {
    // White diffuse, power 0, black specular and emissive. The file name goes inside the quotes
    // unescaped.
    return "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + file + "\"; } }\n";
}

class XMeshTexturesTest : public XMeshTest {
  protected:
    // A 2 × 2 picture in the test folder; its path with '/' or '\\' separators.
    std::string Picture(const std::string& name, std::uint32_t colour, bool backslashes) const {
        // All four pixels are one colour, so reading any one texel shows which picture a texture
        // came from.
        const std::uint32_t pixels[4] = {colour, colour, colour, colour};
        EXPECT_TRUE(
            platform::image::WritePngFile((dir_ / name).string(), {pixels, 2, 2, 2}, false));
        std::string path = (dir_ / name).string();
        if (backslashes) {
            // Only the spelling of the path changes; the file written is the same.
            std::replace(path.begin(), path.end(), '/', '\\');
        }
        return path;
    }
};

TEST_F(XMeshTexturesTest, ThousandsOfReferencesToOneTexturedMaterialMakeOneTexture) {
    const std::string file = Picture("title.png", 0xFF336699u, true);
    constexpr std::size_t kRefs = 4096;
    std::string refs;
    for (std::size_t i = 0; i < kRefs; ++i) {
        refs += "{M}\n";
    }
    const std::string path =
        Write("refs.x", TriangleWithMaterials("Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                                              "TextureFilename { \"" +
                                                  file + "\"; } }\n",
                                              kRefs, refs));
    ASSERT_EQ(Load(path), kOk);
    ASSERT_EQ(count_, kRefs);
    std::vector<Texture*> textures(kRefs, nullptr);
    // Starts at 99, so the test can see the call overwrote it.
    std::uint32_t failed = 99;
    ASSERT_EQ(CreateMaterialTextures(t_.device, materials_, textures.data(), &failed), kOk);
    EXPECT_EQ(failed, 0u);
    ASSERT_NE(textures[0], nullptr);
    EXPECT_EQ(std::count(textures.begin(), textures.end(), textures[0]),
              static_cast<std::ptrdiff_t>(kRefs));
    // One reference a material: the texture lives until the last entry is released.
    for (std::size_t i = 0; i < kRefs; ++i) {
        // Release returns the references left: 4095 after the first, 0 after the last. So each of
        // the 4096 entries held exactly one reference to the one texture.
        ASSERT_EQ(textures[i]->Release(), kRefs - 1 - i);
    }
}

TEST_F(XMeshTexturesTest, EachFileIsOneTextureHoweverItsNameIsSpelt) {
    const std::string red = Picture("red.png", 0xFFFF0000u, false);
    const std::string blue = Picture("blue.png", 0xFF0000FFu, false);
    // Rewrites red.png with the same picture, only to get the backslash spelling of its path.
    const std::string red_back = Picture("red.png", 0xFFFF0000u, true);
    const std::string dir = dir_.string();
    // The link points at red.png, so it must resolve to the same texture as entry 0.
    fs::create_symlink(dir_ / "red.png", dir_ / "link.png");
    const struct {
        std::string name;  // empty: no texture
        int same_as;       // entry whose texture this one shares, or -1 for a texture of its own
    } cases[] = {
        {red, -1},
        {"", -1},
        {red_back, 0},
        {dir + "//./red.png", 0},
        {dir + "/link.png", 0},
        {blue, -1},
        {dir + "\\blue.png", 5},
        {"", -1},
        {red, 0},
    };
    std::string list;
    for (const auto& c : cases) {
        list += c.name.empty() ? "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                               : TexturedMaterial(c.name);
    }
    ASSERT_EQ(Load(Write("spelt.x", TriangleWithMaterials("", std::size(cases), list))), kOk);
    ASSERT_EQ(count_, std::size(cases));
    std::vector<Texture*> textures(count_, nullptr);
    std::uint32_t failed = 99;
    ASSERT_EQ(CreateMaterialTextures(t_.device, materials_, textures.data(), &failed), kOk);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        if (c.name.empty()) {
            EXPECT_EQ(textures[i], nullptr) << i;
        } else if (c.same_as >= 0) {
            EXPECT_EQ(textures[i], textures[c.same_as]) << i;
        } else {
            ASSERT_NE(textures[i], nullptr) << i;
            // An entry with a texture of its own must differ from every earlier entry, including
            // the shared ones.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_NE(textures[i], textures[j]) << i << " " << j;
            }
        }
    }
    // The pictures themselves, not one for the other.
    EXPECT_EQ(textures[0]->Pixels()[0] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(textures[5]->Pixels()[0] & 0xFFFFFFu, 0x0000FFu);
    // One release for each non-null entry, since every entry holds its own reference, as the
    // previous test shows.
    for (Texture* t : textures) {
        if (t != nullptr) {
            t->Release();
        }
    }
}

TEST_F(XMeshTexturesTest, AMissingTextureStopsAtItsMaterial) {
    const std::string red = Picture("red.png", 0xFFFF0000u, false);
    // Never written, so the second material's texture cannot be found.
    const std::string missing = (dir_ / "missing.png").string();
    const std::string list = TexturedMaterial(red) + TexturedMaterial(missing) +
                             TexturedMaterial(red) + TexturedMaterial(std::string(4095, 'a'));
    ASSERT_EQ(Load(Write("missing.x", TriangleWithMaterials("", 4, list))), kOk);
    std::vector<Texture*> textures(count_, nullptr);
    std::uint32_t failed = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CreateMaterialTextures(t_.device, materials_, textures.data(), &failed),
              kErrNotFound);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(missing), std::string::npos) << err;
    // failed names the material that stopped the run: index 1.
    EXPECT_EQ(failed, 1u);
    ASSERT_NE(textures[0], nullptr);
    // Work ends at the missing file, so neither the readable red of entry 2 nor the 4095-character
    // name of entry 3 is tried.
    EXPECT_EQ(textures[1], nullptr);
    EXPECT_EQ(textures[2], nullptr);
    EXPECT_EQ(textures[3], nullptr);
    // The failed call still leaves entry 0's texture to the caller, with exactly one reference.
    EXPECT_EQ(textures[0]->Release(), 0u);
}

TEST_F(XMeshTest, MissingFileIsNotFound) {
    // A missing mesh file gives kErrNotFound rather than kErrInvalidData, and no mesh.
    EXPECT_EQ(Load((dir_ / "none.x").string()), kErrNotFound);
    EXPECT_EQ(mesh_, nullptr);
}

TEST_F(XMeshTest, TruncationAtEveryTokenFailsCleanly) {
    const std::string text = ReadFixture("cube3.x");
    ASSERT_FALSE(text.empty());
    // Cut after every token (at each separator that follows token text) before the last brace.
    const std::size_t last = text.rfind('}');
    int cuts = 0;
    for (std::size_t i = 1; i < last; ++i) {
        const char c = text[i], prev = text[i - 1];
        const bool separator = c == ' ' || c == '\n' || c == ';' || c == ',';
        const bool after_token = !(prev == ' ' || prev == '\n' || prev == ';' || prev == ',');
        // A cut is made only where token text meets a separator, so each prefix ends right after a
        // whole token or a partial one.
        if (separator && after_token) {
            // A file name each: the same failure of the same file is reported once.
            ExpectRefused("cut" + std::to_string(i) + ".x", text.substr(0, i));
            ++cuts;
        }
    }
    // More than 150 cuts keeps the fixture rich enough to reach every part of the parser.
    EXPECT_GT(cuts, 150);
}

TEST_F(XMeshTest, MalformedFilesAreRefused) {
    const std::string head = "xof 0303txt 0032\n";
    const std::string tri = "3; 0;0;0;, 1;0;0;, 0;1;0;;\n";
    const struct {
        const char* name;
        std::string text;
    } bad[] = {
        {"binary", "xof 0303bin 0032" + std::string(16, '\0')},
        {"compressed", "xof 0303tzip0032" + std::string(16, 'x')},
        {"not_x", "hello world, no mesh here"},
        {"no_mesh", head + "Header { 1; 0; 1; }\n"},
        {"huge_count", head + "Mesh { 4000000000;\n" + tri + "}\n"},
        {"negative_count", head + "Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"},
        {"count_beyond_file", head + "Mesh { 1000; 0;0;0;; 1; 3;0,0,0;; }\n"},
        {"bad_index", head + "Mesh {\n" + tri + "1; 3;0,1,3;;\n}\n"},
        {"two_index_face", head + "Mesh {\n" + tri + "1; 2;0,1;;\n}\n"},
        {"normals_face_count", head + "Mesh {\n" + tri +
                                   "1; 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, "
                                   "3;0,0,0;; }\n}\n"},
        {"normals_corner_count",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }\n}\n"},
        {"normal_index",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshNormals { 1; 0;0;1;; 1; 3;0,1,0;; }\n}\n"},
        {"nan", head + "Mesh { 3; 0;nan;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"},
        {"overflow", head + "Mesh { 3; 0;1e39;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"},
        {"not_a_number", head + "Mesh { 3; 0;zero;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"},
        {"uv_count",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n"},
        {"material_index",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 1;; { Red } }\n}\n"},
        {"material_index_count", head + "Mesh {\n" + tri +
                                     "1; 3;0,1,2;;\n MeshMaterialList { 1; 2; 0,0;; "
                                     "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n"},
        {"unknown_reference",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; { Nobody } }\n}\n"},
        {"too_few_materials", head + "Mesh {\n" + tri +
                                  "1; 3;0,1,2;;\n MeshMaterialList { 2; 1; 0;; "
                                  "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n"},
        {"deep_nesting", head + std::string(10000, '{') + std::string(10000, '}')},
        {"deep_objects",
         [] {
             // 10000 Frame objects, each opened on its own line and all closed together at the
             // end. Like the plain-brace case above, they must be refused with kErrInvalidData and
             // one line on stderr.
             std::string s = "xof 0303txt 0032\n";
             for (int i = 0; i < 10000; ++i)
                 s += "Frame {\n";
             return s + std::string(10000, '}');
         }()},
        {"unterminated_string", head + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                                       "TextureFilename { \"a.png; } }\n"},
        {"missing_brace", head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n"},
        {"texture_name_longer_than_a_path",
         head + "Mesh {\n" + tri + "1; 3;0,1,2;;\n MeshMaterialList { 1; 1; 0;; Material { " +
             "1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + std::string(4096, 'a') +
             "\"; } } }\n}\n"},
    };
    // Each case is written under its own name, so its message names a distinct path.
    for (const auto& b : bad) {
        ExpectRefused(std::string(b.name) + ".x", b.text);
    }
}

}  // namespace
