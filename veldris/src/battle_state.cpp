/*
 * Runs the battle scene. Init creates the keyboard, timer, object manager, model list, collision
 * manager and spawner. It also sets the device's render, light and texture states, loads textures
 * and meshes, and places the ship. Each frame, Update reads the keys and lets the wave schedule
 * spawn by elapsed time. It then steers the ship, fires a laser pair at most once per interval,
 * moves all objects and runs the collision pass. Draw paints a sprite layer (background, fading
 * banner, kill count) and then a 3D layer (grid, reticle, objects). GetState reports 0, 1 or 2,
 * and Next turns 1 or 2 into the result or title scene, destroying this one.
 */
#include "battle_state.h"

#include "device_holder.h"
#include "digit_sheet.h"
#include "laser.h"
#include "platform/gfx/texture_loader.h"
#include "platform/keys.h"
#include "result_state.h"
#include "title_state.h"
#include "wave_schedule.h"

namespace veldris {

namespace gfx = platform::gfx;

namespace {

constexpr float kLaserSpeed = 0.3f;
// The test in Update is strict, so pairs are at least 201 ms apart.
constexpr std::int32_t kFireIntervalMs = 200;
// Escape counts only once more than 1000 ms have passed since Init reset the timer.
constexpr std::int32_t kEscapeGateMs = 1000;
// The letter key is matched by its uppercase character code, and works alongside Space.
constexpr int kKeyZ = 'Z';

// Returns the mesh that the list holds under the id it assigned, rather than the pointer just
// created.
XMesh* LoadMesh(ModelList* models, const char* path) {
    XMesh* mesh = CreateXMesh(path);
    std::int32_t id = 0;
    models->Register(mesh, &id);
    return models->GetMesh(id);
}

void SetState(gfx::RenderState state, std::uint32_t value) {
    ActiveDevice->SetRenderState(state, value);
}

}  // namespace

int BattleState::Init() {
    keyboard_ = new Keyboard();
    timer_ = new Timer();
    objects_ = new ObjectManager();
    models_ = new ModelList();
    battle_ = new BattleManager();
    spawner_ = new EnemySpawner();

    // Blending starts off for the 3D layer. Draw turns it on only around the sprite batch.
    SetState(gfx::RenderState::AlphaBlendEnable, 0);
    SetState(gfx::RenderState::Lighting, 1);
    SetState(gfx::RenderState::ZEnable, 1);
    SetState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::Cull::None));
    SetState(gfx::RenderState::SpecularEnable, 1);
    SetState(gfx::RenderState::ShadeMode, 2);  // Gouraud
    SetState(gfx::RenderState::Ambient, 0xFF333333u);
    // The source-alpha pair blends by each pixel's alpha whenever blending is enabled.
    SetState(gfx::RenderState::SrcBlend, static_cast<std::uint32_t>(gfx::Blend::SrcAlpha));
    SetState(gfx::RenderState::DestBlend, static_cast<std::uint32_t>(gfx::Blend::InvSrcAlpha));
    const auto modulate = static_cast<std::uint32_t>(gfx::TextureOp::Modulate);
    // Modulate multiplies the texture by the lit vertex colour in both the colour and alpha
    // channels.
    ActiveDevice->SetTextureStageState(0, gfx::StageState::AlphaOp, modulate);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::ColorOp, modulate);

    grid_material_ = {};
    // The emissive red and green make the grid and reticle lines glow at full colour whatever the
    // light does.
    grid_material_.emissive = {1, 0, 0, 0};
    reticle_material_ = {};
    reticle_material_.emissive = {0, 1, 0, 0};
    light_ = {};
    light_.type = gfx::LightType::Directional;
    light_.diffuse = {1, 1, 1, 0};
    light_.specular = {0.8f, 0.8f, 0.8f, 0};
    // One white directional light shines toward +x, −y and +z. Destroy switches it off again.
    light_.direction = {1, -1, 1};
    ActiveDevice->SetLight(0, &light_);
    ActiveDevice->LightEnable(0, true);

    // A texture that fails to load stays null. Destroy releases only textures that are not null.
    gfx::CreateTextureFromFile(ActiveDevice, "Image\\space2.bmp", &background_);
    gfx::CreateTextureFromFile(ActiveDevice, "Image\\number.dds", &digits_);
    gfx::CreateTextureFromFile(ActiveDevice, "Image\\start.png", &banner_);

    // The object manager and collision manager must be initialised before the spawner is wired to
    // them and before the ship is added.
    objects_->Init();
    timer_->Reset();
    battle_->Init();
    battle_->SetObjectManager(objects_);
    spawner_->Clear();
    spawner_->Setup(objects_, battle_);
    gfx::SpriteBatch::Create(ActiveDevice, &sprite_);
    // The spawn time and state start at zero, so the wave schedule begins fresh and the battle is
    // playing.
    last_spawn_time_ = 0;
    state_ = 0;

    XMesh* ship_mesh = LoadMesh(models_, "Image\\X1.x");
    std::int32_t id = 0;
    objects_->Add(CreatePlayerShip(0), &id);
    ship_ = static_cast<PlayerShip*>(objects_->Get(id));
    ship_->Init();
    ship_->SetMesh(ship_mesh);
    // The half extents give a box 6 wide, 1 tall and 2 deep.
    ship_->SetBox(CreateBoundingBox(3.0f, 0.5f, 1.0f));
    ship_->SetPosition({0, 0, 0});
    ship_->SetMatrix(gfx::MatrixIdentity());
    // After it is placed at the origin, the ship is moved three units along +z, in front of the
    // camera that Draw puts at the origin looking along +z.
    ship_->Translate({0, 0, 3});

    enemy_mesh_ = LoadMesh(models_, "Image\\enemy3_2.x");
    laser_mesh_ = LoadMesh(models_, "Image\\laser_beam_3.x");
    // The fire clock starts now, so the first pair cannot leave sooner than the interval after
    // Init.
    last_fire_time_ = timer_->SinceStart();
    return 0;
}

int BattleState::Update() {
    keyboard_->Read();
    // Spawning comes before movement, so enemies added this frame move in the same update.
    RunWaveSchedule(timer_->SinceStart());
    // Each arrow on its own; Up dives.
    if (keyboard_->IsDown(platform::kVkUp) != 0) {
        ship_->Dive();
    }
    if (keyboard_->IsDown(platform::kVkDown) != 0) {
        ship_->Climb();
    }
    if (keyboard_->IsDown(platform::kVkRight) != 0) {
        ship_->BankRight();
    }
    if (keyboard_->IsDown(platform::kVkLeft) != 0) {
        ship_->BankLeft();
    }
    // The attitude is applied once, after all four arrows, so a climb and a bank combine in a
    // single turn.
    ship_->ApplyAttitude();
    if ((keyboard_->IsDown(kKeyZ) != 0 || keyboard_->IsDown(platform::kVkSpace) != 0) &&
        timer_->SinceStart() - last_fire_time_ > kFireIntervalMs) {
        FireLaser(1);
        FireLaser(-1);
        // The time is stamped after both shots, so the pair shares one interval.
        last_fire_time_ = timer_->SinceStart();
    }
    if (objects_->LiveCount() != 0) {
        objects_->UpdateAll();
    }
    // The collision pass runs after every object has moved this frame.
    if (battle_->LiveTotal() != 0) {
        battle_->RunPass();
    }
    return 0;
}

// One laser a unit ahead of the ship, 0.1 to the side in the ship's own frame, flying along
// the nose as it is turned now.
void BattleState::FireLaser(float sign) {
    const gfx::Matrix rotation = ship_->GetMatrix();
    // The side step is 0.1 along the ship's own x axis, turned into world space. Only rotation
    // applies, since this is a normal transform.
    const gfx::Vector3 offset = gfx::Vec3TransformNormal({0.1f, 0, 0}, rotation);
    std::int32_t id = 0;
    objects_->Add(CreateLaser({0, 0, 3}, rotation), &id);
    auto* laser = static_cast<Laser*>(objects_->Get(id));
    laser->SetMesh(laser_mesh_);
    laser->SetBox(CreateBoundingBox(0.1f, 0.1f, 0.4f));
    laser->SetMatrix(rotation);
    laser->SetSpeed(kLaserSpeed);
    const gfx::Vector3& ship = ship_->GetPosition();
    const gfx::Vector3& d = laser->GetDirection();
    // This is ship position plus laser direction plus the side step. For example, with no
    // rotation, a direction of (0,0,1) and the ship at (0,0,3), the two shots start at (0.1,0,4)
    // and (−0.1,0,4).
    const gfx::Vector3 position{ship.x + d.x + sign * offset.x, ship.y + d.y + sign * offset.y,
                                ship.z + d.z + sign * offset.z};
    laser->SetPosition(position);
    // The box is moved as well, so the next collision pass tests the shot where it appears.
    laser->SetBoxPosition(position);
    // The object id goes with the entry, so that RunPass can remove the laser's object once its
    // state turns nonzero.
    battle_->AddShot(CreateCollisionEntry(laser->GetBox(), nullptr, 1, id, nullptr));
}

int BattleState::Draw() {
    // Colour and depth are cleared to opaque black and to the far depth of 1.
    ActiveDevice->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    ActiveDevice->BeginScene();
    // The camera sits at the origin looking along +z with y up, in left-handed space.
    const gfx::Matrix view = gfx::MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // 120 radians, as the waves are laid out for: about 35.5° of vertical view.
    const gfx::Matrix projection = gfx::MatrixPerspectiveFovLH(120.0f, 1.3333334f, 0.1f, 20.0f);
    ActiveDevice->SetTransform(gfx::TransformState::View, &view);
    ActiveDevice->SetTransform(gfx::TransformState::Projection, &projection);

    SetState(gfx::RenderState::AlphaBlendEnable, 1);
    sprite_->Begin(gfx::kSpriteAlphaBlend);
    const gfx::Rect whole{0, 0, 640, 480};
    const gfx::Vector3 centre{320, 240, 0};
    // The opaque background first, so that the banner and the score show over it.
    sprite_->Draw(background_, &whole, &centre, &centre, 0xFFFFFFFFu);
    // The banner alpha is 255 minus milliseconds over 5. At 500 ms it is 155, it reaches 0 at 1275
    // ms, and from 1280 ms the banner is not drawn at all.
    const std::int32_t fade = timer_->SinceStart() / 5;
    if (fade < 256) {
        // Alpha goes in the top byte of the ARGB colour, with white in the low three bytes.
        const std::uint32_t alpha = static_cast<std::uint32_t>(255 - fade) << 24;
        sprite_->Draw(banner_, &whole, &centre, &centre, 0x00FFFFFFu | alpha);
    }
    DrawScore();
    sprite_->End();
    // Blending is switched off again before the grid, reticle and meshes are drawn.
    SetState(gfx::RenderState::AlphaBlendEnable, 0);

    DrawGrid();
    DrawReticle();
    ActiveDevice->SetTexture(0, nullptr);
    if (objects_->LiveCount() != 0) {
        objects_->DrawAll();
    }
    ActiveDevice->EndScene();
    return 0;
}

int BattleState::DrawScore() {
    // Each digit is drawn at the x offset the helper gives, on row 0 at the top left.
    DrawThreeDigits(battle_->GetKills(), [this](int dx, int d) { DrawDigit(dx, 0, d); });
    return 0;
}

int BattleState::DrawDigit(int x, int y, int digit) {
    DrawDigitSprite(sprite_, digits_, x, y, digit);
    return 0;
}

namespace {

// The field order must match the XYZ-plus-diffuse vertex format set before drawing: three floats,
// then a 32-bit colour.
struct LineVertex {
    float x, y, z;
    std::uint32_t color;
};

void DrawLine(const LineVertex& a, const LineVertex& b) {
    const LineVertex line[2] = {a, b};
    // One primitive of two vertices is drawn straight from stack memory.
    ActiveDevice->DrawPrimitiveUP(gfx::Primitive::LineList, 1, line, sizeof(LineVertex));
}

}  // namespace

// The floor: 21 depth lines and 21 cross lines that come one unit nearer every 500 ms.
int BattleState::DrawGrid() {
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    const gfx::Matrix identity = gfx::MatrixIdentity();
    ActiveDevice->SetTransform(gfx::TransformState::World, &identity);
    ActiveDevice->SetMaterial(&grid_material_);
    ActiveDevice->SetFVF(gfx::kFvfXyz | gfx::kFvfDiffuse);
    ActiveDevice->SetTexture(0, nullptr);
    for (int i = 0; i <= 20; ++i) {
        // The depth lines run at x from −10 to 10, along y = −1, from z = 0 to z = 20.
        const auto x = static_cast<float>(i - 10);
        DrawLine({x, -1, 0, kRed}, {x, -1, 20, kRed});
    }
    const std::int32_t t = timer_->SinceStart();
    // The cross lines shift toward the camera by a fraction of the spacing that repeats every 500
    // ms. At 1250 ms the scroll is 0.5, so the lines sit at z = −0.5, 0.5, … 19.5. The jump back
    // every 500 ms matches the unit spacing, so the motion looks continuous.
    const float scroll = static_cast<float>(t % 500) / 500.0f;
    for (int i = 0; i <= 20; ++i) {
        const float z = static_cast<float>(i) - scroll;
        DrawLine({-10, -1, z, kRed}, {10, -1, z, kRed});
    }
    return 0;
}

// Two squares 2 and 4 units ahead of the ship, in its frame: world = translation × rotation,
// so they swing about the camera when the ship banks.
int BattleState::DrawReticle() {
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    const gfx::Vector3& p = ship_->GetPosition();
    const gfx::Matrix world =
        gfx::MatrixMultiply(gfx::MatrixTranslation(p.x, p.y, p.z), ship_->GetMatrix());
    ActiveDevice->SetTransform(gfx::TransformState::World, &world);
    ActiveDevice->SetMaterial(&reticle_material_);
    ActiveDevice->SetFVF(gfx::kFvfXyz | gfx::kFvfDiffuse);
    ActiveDevice->SetTexture(0, nullptr);
    for (float z : {2.0f, 4.0f}) {
        // Each square is 0.2 wide. The fifth vertex repeats the first to close the outline, and
        // four strip segments connect the five points.
        const LineVertex square[5] = {{0.1f, 0.1f, z, kGreen},
                                      {-0.1f, 0.1f, z, kGreen},
                                      {-0.1f, -0.1f, z, kGreen},
                                      {0.1f, -0.1f, z, kGreen},
                                      {0.1f, 0.1f, z, kGreen}};
        ActiveDevice->DrawPrimitiveUP(gfx::Primitive::LineStrip, 4, square, sizeof(LineVertex));
    }
    return 0;
}

int BattleState::PatternA(float wave_time, float now) {
    // All four patterns share last_spawn_time_ with the schedule, so they space their spawns from
    // the same clock.
    return RunPattern(WavePattern::A, wave_time, now, &last_spawn_time_, spawner_, enemy_mesh_);
}
int BattleState::PatternB(float wave_time, float now) {
    return RunPattern(WavePattern::B, wave_time, now, &last_spawn_time_, spawner_, enemy_mesh_);
}
int BattleState::PatternC(float wave_time, float now) {
    return RunPattern(WavePattern::C, wave_time, now, &last_spawn_time_, spawner_, enemy_mesh_);
}
int BattleState::PatternD(float wave_time, float now) {
    return RunPattern(WavePattern::D, wave_time, now, &last_spawn_time_, spawner_, enemy_mesh_);
}

int BattleState::RunWaveSchedule(std::int32_t now_ms) {
    // The schedule gets state_ so that it can end the battle. Apart from Init and the Escape check
    // in GetState, nothing else here changes it.
    return veldris::RunWaveSchedule(now_ms, &last_spawn_time_, &state_, spawner_, enemy_mesh_);
}

int BattleState::GetState() {
    if (keyboard_->IsDown(platform::kVkEscape) != 0 && timer_->SinceStart() > kEscapeGateMs) {
        // Escape sets 2 whatever the state was, even 1.
        state_ = 2;
    }
    return state_;
}

SceneState* BattleState::Next() {
    if (state_ == 1) {
        auto* result = new ResultState();
        result->Init();
        // The score is read before Destroy, which deletes battle_ and this object.
        result->SetScore(battle_->GetKills());
        // After Destroy, only the local pointer is used.
        Destroy();
        return result;
    }
    if (state_ == 2) {
        SceneState* title = new TitleState();
        title->Init();
        Destroy();
        return title;
    }
    // Null means the battle goes on.
    return nullptr;
}

int BattleState::Destroy() {
    // Light 0 is switched off so that the next scene does not inherit it.
    ActiveDevice->LightEnable(0, false);
    timer_->Destroy();
    keyboard_->Destroy();
    models_->Destroy();
    spawner_->Destroy();
    objects_->Destroy();
    battle_->Destroy();
    if (sprite_ != nullptr) {
        sprite_->Release();
    }
    for (gfx::Texture* t : {background_, digits_, banner_}) {
        if (t != nullptr) {
            t->Release();
        }
    }
    // The scene deletes itself, so callers must drop their pointer.
    delete this;
    return 0;
}

}  // namespace veldris
