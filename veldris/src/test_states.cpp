/*
 * Two diagnostic states draw screen-space textured quads with additive blending. QuadTestState
 * loads and draws one picture. BlendTestState adds a second picture through its LoadPictures and
 * DrawQuads overrides. Init creates the keyboard and timer, sets the render states once, loads the
 * pictures and starts the timer. Update only reads the keys, and GetState asks to leave when Enter
 * is down after 1000 ms.
 */
#include "test_states.h"

#include "battle_state.h"
#include "device_holder.h"
#include "picture_state.h"
#include "platform/gfx/texture_loader.h"
#include "platform/keys.h"

namespace veldris {

namespace gfx = platform::gfx;

namespace {

// Pre-transformed vertex: screen position with rhw 1, a packed diffuse colour and one texture
// coordinate pair, matching the FVF flags Draw sets.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

void DrawQuad(gfx::Texture* texture, float left, float top, float right, float bottom,
              std::uint32_t color) {
    // Corners run clockwise from the top left and are drawn as a two-triangle fan; u and v span
    // the whole texture.
    const ScreenVertex quad[4] = {{left, top, 0, 1, color, 0, 0},
                                  {right, top, 0, 1, color, 1, 0},
                                  {right, bottom, 0, 1, color, 1, 1},
                                  {left, bottom, 0, 1, color, 0, 1}};
    ActiveDevice->SetTexture(0, texture);
    ActiveDevice->DrawPrimitiveUP(gfx::Primitive::TriangleFan, 2, quad, sizeof(ScreenVertex));
}

// Z on, lighting off, additive blending, stage 0 modulating.
void SetAdditiveStates() {
    ActiveDevice->SetRenderState(gfx::RenderState::ZEnable, 1);
    ActiveDevice->SetRenderState(gfx::RenderState::Lighting, 0);
    ActiveDevice->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    ActiveDevice->SetRenderState(gfx::RenderState::SrcBlend,
                                 static_cast<std::uint32_t>(gfx::Blend::One));
    ActiveDevice->SetRenderState(gfx::RenderState::DestBlend,
                                 static_cast<std::uint32_t>(gfx::Blend::One));
    SetModulatingStage();
}

}  // namespace

int QuadTestState::Destroy() {
    // mori_ is never loaded in the quad test, so it can still be null here.
    for (gfx::Texture* t : {sora_, mori_}) {
        if (t != nullptr) {
            t->Release();
        }
    }
    keyboard_->Destroy();
    timer_->Destroy();
    delete this;
    return 0;
}

int QuadTestState::Init() {
    keyboard_ = new Keyboard();
    timer_ = new Timer();
    SetAdditiveStates();
    LoadPictures();
    timer_->Reset();
    return 0;
}

void QuadTestState::LoadPictures() {
    gfx::CreateTextureFromFile(ActiveDevice, "Sora.bmp", &sora_);
}

int QuadTestState::Update() {
    keyboard_->Read();
    return 0;
}

int QuadTestState::Draw() {
    // Colour is cleared to opaque black and depth to 1 every frame, so the additive quads add onto
    // black.
    ActiveDevice->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    ActiveDevice->BeginScene();
    ActiveDevice->SetFVF(gfx::kFvfXyzRhw | gfx::kFvfDiffuse | gfx::kFvfTex1);
    DrawQuads();
    ActiveDevice->EndScene();
    return 0;
}

void QuadTestState::DrawQuads() {
    DrawQuad(sora_, 100, 100, 400, 400, 0xFFFFFFFFu);
}

int QuadTestState::GetState() {
    // Both conditions must hold: Enter held during the first 1000 ms after Init is ignored.
    return keyboard_->IsDown(platform::kVkReturn) != 0 && timer_->SinceStart() > 1000 ? 1 : 0;
}

SceneState* QuadTestState::Next() {
    SceneState* next = new BlendTestState();
    next->Init();
    Destroy();
    return next;
}

void BlendTestState::LoadPictures() {
    QuadTestState::LoadPictures();
    gfx::CreateTextureFromFile(ActiveDevice, "Mori.bmp", &mori_);
}

void BlendTestState::DrawQuads() {
    QuadTestState::DrawQuads();
    DrawQuad(mori_, 200, 200, 500, 500, 0x7FFFFFFFu);
}

SceneState* BlendTestState::Next() {
    SceneState* next = new BattleState();
    next->Init();
    Destroy();
    return next;
}

}  // namespace veldris
