// The generator's meshes load and keep their budgets: triangles, materials, texture sizes.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/x_mesh.h"
#include "program_harness.h"
#include "veldris_test_device.h"

namespace {

namespace gfx = platform::gfx;

// For each file the mesh must load into the managed pool, have between one face and its budget,
// and exactly the listed number of materials.
TEST(GeneratedMeshes, LoadWithinTheirBudgets) {
    veldris_test::DeviceFixture fixture;
    const struct {
        const char* path;
        std::uint32_t max_faces;
        std::uint32_t materials;
    } cases[] = {
        {"Image\\X1.x", 400, 3},
        {"Image\\enemy3_2.x", 200, 2},
        {"Image\\laser_beam_3.x", 32, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        gfx::MaterialBuffer* materials = nullptr;
        std::uint32_t count = 0;
        gfx::Mesh* mesh = nullptr;
        // A failed load ends this test here, so a null mesh or material buffer is never used.
        ASSERT_TRUE(gfx::Succeeded(gfx::LoadMeshFromX(c.path, gfx::kMeshManaged, fixture.device,
                                                      &materials, &count, &mesh)));
        EXPECT_GT(mesh->GetNumFaces(), 0u);
        EXPECT_LE(mesh->GetNumFaces(), c.max_faces);
        // The loop and the ship check below both index materials by this count.
        ASSERT_EQ(count, c.materials);
        for (std::uint32_t i = 0; i < count; ++i) {
            const gfx::XMaterial& m = materials->Materials()[i];
            EXPECT_EQ(m.material.ambient.r, 0.0f);  // as every X material
            const gfx::ColorValue& e = m.material.emissive;
            // Each subset needs some emissive colour, a summed r, g and b above 0.1.
            EXPECT_GT(e.r + e.g + e.b, 0.1f) << "subset " << i << " has no emissive";
            EXPECT_GT(mesh->SubsetFaceCount(i), 0u) << i;
            // Untextured subsets skip the texture checks.
            if (m.texture_filename.empty()) {
                continue;
            }
            std::string path = m.texture_filename;
            // Backslashes become forward slashes so the prefix check and LoadPicture see one
            // separator.
            for (char& ch : path) {
                ch = ch == '\\' ? '/' : ch;
            }
            // rfind from position 0 returns 0 only when the path starts with Image/.
            EXPECT_EQ(path.rfind("Image/", 0), 0u) << path;
            const auto picture = veldris_test::LoadPicture(path);
            EXPECT_GT(picture.width, 0) << path;
            EXPECT_LE(picture.width, 256) << path;
            EXPECT_LE(picture.height, 256) << path;
        }
        // Only the X1.x case lists three materials, so this check runs for that mesh alone.
        if (count == 3) {  // the ship: the second material untextured, with a highlight
            const gfx::XMaterial& canopy = materials->Materials()[1];
            EXPECT_TRUE(canopy.texture_filename.empty());
            EXPECT_GT(canopy.material.specular.r, 0.5f);
            EXPECT_GT(canopy.material.power, 0.0f);
        }
        mesh->Release();
        materials->Release();
    }
}

}  // namespace
