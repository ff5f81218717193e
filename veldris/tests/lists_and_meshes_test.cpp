// Pooled lists, the object manager, the model list and X meshes with their textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model_list.h"
#include "object_manager.h"
#include "platform/image/image.h"
#include "pooled_list.h"
#include "veldris_test_device.h"
#include "x_mesh.h"

namespace {

using namespace veldris;
namespace fs = std::filesystem;
namespace gfx = platform::gfx;

class TestList : public PooledList {};

int dummy[8];

// Ids 0 to 4 in use; removing 1 and then 3 gives 3, then 1, then 5.
TEST(Lists, IdsAreReusedMostRecentlyFreedFirst) {
    auto* list = new TestList();
    auto* objects = new ObjectManager();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->Add(&dummy[i]), i);
        std::int32_t id = -1;
        objects->CreateObject(nullptr, nullptr, 0, &id);
        EXPECT_EQ(id, i);
    }
    list->Release(1);
    list->Release(3);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(list->LiveCount(), 3);
    EXPECT_EQ(list->Get(1), nullptr);
    EXPECT_EQ(list->Add(&dummy[5]), 3);
    EXPECT_EQ(list->Add(&dummy[6]), 1);
    EXPECT_EQ(list->Add(&dummy[7]), 5);

    EXPECT_EQ(objects->Remove(1), 0);
    EXPECT_EQ(objects->Remove(3), 0);
    EXPECT_EQ(objects->Remove(3), 1);  // already empty: nothing changes
    EXPECT_EQ(objects->LiveCount(), 3);
    std::int32_t id = -1;
    objects->Add(CreateGameObject(0), &id);
    EXPECT_EQ(id, 3);
    objects->Add(CreateGameObject(0), &id);
    EXPECT_EQ(id, 1);
    objects->Add(CreateGameObject(0), nullptr);
    EXPECT_EQ(objects->Count(), 6);

    list->Release(0);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->LiveCount(), 0);
    EXPECT_EQ(list->Add(&dummy[0]), 0);
    list->Destroy();
    objects->Destroy();  // every object destroyed (the sanitizer build checks for leaks)
}

// Runs a test in a private folder, with the X fixture and the pictures it names.
class MeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("veldris_mesh_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "Image");
        fs::current_path(dir_);
        fs::copy_file(std::string(GAME_SOURCE_DIR) + "/../platform/tests/fixtures/xfile/cube3.x",
                      dir_ / "cube3.x");
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Picture(const std::string& path, std::uint32_t colour) {
        std::vector<std::uint32_t> px(4, colour);
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(platform::image::EncodePng({px.data(), 2, 2, 2}, true, &png));
        ASSERT_TRUE(platform::image::WriteFileBytes(path, png));
    }
    int DrawnPixels(XMesh* mesh) {
        // From above and to the side, lit along the view, so every subset shows.
        const gfx::Matrix view = gfx::MatrixLookAtLH({2, 1.5f, -3}, {0, 0, 0}, {0, 1, 0});
        f_.device->SetTransform(gfx::TransformState::View, &view);
        gfx::Light light;
        light.diffuse = {1, 1, 1, 0};
        light.direction = {-2, -1.5f, 3};
        f_.device->SetLight(0, &light);
        f_.device->LightEnable(0, true);
        f_.device->SetRenderState(gfx::RenderState::CullMode,
                                  static_cast<std::uint32_t>(gfx::Cull::None));
        f_.Clear();
        mesh->Draw();
        return f_.LitPixels();
    }
    veldris_test::DeviceFixture f_;
    fs::path old_, dir_;
};

TEST_F(MeshTest, ThreeMaterialsGiveTexturesT0NullT2) {
    Picture("Image/t0.png", 0xFFFF0000u);
    Picture("t2.png", 0xFF00FF00u);
    XMesh* mesh = CreateXMesh("cube3.x");
    ASSERT_EQ(mesh->SubsetCount(), 3u);
    EXPECT_NE(mesh->SubsetTexture(0), nullptr);
    EXPECT_EQ(mesh->SubsetTexture(1), nullptr);
    EXPECT_NE(mesh->SubsetTexture(2), nullptr);
    EXPECT_TRUE(f_.host.MessageBoxesShown().empty());
    EXPECT_GT(DrawnPixels(mesh), 200);
    mesh->Destroy();
}

// A texture that fails: the "Error" box names it and the file, the load reports 1, every
// subset keeps its material and draws, the textures from the failed one on stay null.
TEST_F(MeshTest, FailedTextureKeepsEveryMaterialAndDraws) {
    auto* mesh = CreateXMesh("no_such_file.x");
    EXPECT_EQ(mesh->SubsetCount(), 0u);
    mesh->Destroy();

    Picture("t2.png", 0xFF00FF00u);  // Image\t0.png is missing
    auto* partial = CreateXMesh("cube3.x");
    const auto boxes = f_.host.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_NE(boxes[0].text.find("t0.png"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("cube3.x"), std::string::npos);
    ASSERT_EQ(partial->SubsetCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(partial->SubsetTexture(i), nullptr) << i;
    }
    EXPECT_FLOAT_EQ(partial->SubsetMaterial(2).emissive.g, 0.5f);
    EXPECT_FLOAT_EQ(partial->SubsetMaterial(1).diffuse.b, 0.9f);
    EXPECT_GT(DrawnPixels(partial), 200);
    partial->Destroy();
}

TEST_F(MeshTest, EmptyMeshDrawsNothingAndTouchesNoState) {
    XMesh* mesh = CreateXMesh("missing.x");
    gfx::Material m;
    m.emissive = {0.25f, 0, 0, 0};
    f_.device->SetMaterial(&m);
    EXPECT_EQ(DrawnPixels(mesh), 0);
    gfx::Material after;
    f_.device->GetMaterial(&after);
    EXPECT_EQ(after.emissive.r, 0.25f);
    mesh->Destroy();
}

// Removing an empty slot frees nothing, so no id is handed out twice.
TEST_F(MeshTest, ModelListRemoveOnAnEmptySlotChangesNothing) {
    auto* models = new ModelList();
    std::int32_t a = -1, b = -1;
    models->Register(CreateXMesh("missing.x"), &a);
    models->Register(CreateXMesh("missing.x"), &b);
    models->Remove(a);
    models->Remove(a);
    EXPECT_EQ(models->LiveCount(), 1);
    std::int32_t c = -1, d = -1;
    models->Register(CreateXMesh("missing.x"), &c);
    models->Register(CreateXMesh("missing.x"), &d);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, 2);
    EXPECT_NE(models->GetMesh(c), models->GetMesh(b));
    models->Destroy();
}

}  // namespace
