/*
 * Runs a still-picture screen. InitPictures creates the keyboard, timer and sprite batch, sets
 * render state and loads the textures. Update reads the keys, and Draw clears the screen and draws
 * the picture and DrawOverPicture in one sprite batch. GetState reports when Return may leave the
 * screen, and ReleasePictures frees what InitPictures made. Every call goes through ActiveDevice,
 * which must be set first.
 */
#include "picture_state.h"

#include "device_holder.h"
#include "platform/gfx/texture_loader.h"
#include "platform/keys.h"

namespace veldris {

namespace gfx = platform::gfx;

void SetModulatingStage() {
    // Stage 0 produces colour and alpha as texture × diffuse.
    const auto modulate = static_cast<std::uint32_t>(gfx::TextureOp::Modulate);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::AlphaOp, modulate);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::kTaTexture);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::kTaDiffuse);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::ColorOp, modulate);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::kTaTexture);
    ActiveDevice->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::kTaDiffuse);
}

namespace {

void SetBlend(gfx::Blend source, gfx::Blend destination) {
    // Turns blending on and sets both blend factors.
    ActiveDevice->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    ActiveDevice->SetRenderState(gfx::RenderState::SrcBlend, static_cast<std::uint32_t>(source));
    ActiveDevice->SetRenderState(gfx::RenderState::DestBlend,
                                 static_cast<std::uint32_t>(destination));
}

}  // namespace

int PictureState::InitPictures(const char* picture, const char* extra) {
    keyboard_ = new Keyboard();
    timer_ = new Timer();
    gfx::SpriteBatch::Create(ActiveDevice, &sprite_);
    ActiveDevice->SetRenderState(gfx::RenderState::ZEnable, 1);
    ActiveDevice->SetRenderState(gfx::RenderState::Lighting, 0);
    SetBlend(gfx::Blend::One, gfx::Blend::One);
    SetModulatingStage();
    // This second call's factors, source alpha and its inverse, are the ones left in effect.
    SetBlend(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
    SetModulatingStage();
    // The extra texture is optional; with a null name, extra_ is not loaded.
    gfx::CreateTextureFromFile(ActiveDevice, picture, &picture_);
    if (extra != nullptr) {
        gfx::CreateTextureFromFile(ActiveDevice, extra, &extra_);
    }
    // The timer is reset last, so loading time does not count toward the one-second wait in
    // GetState.
    timer_->Reset();
    return 0;
}

int PictureState::Update() {
    keyboard_->Read();
    return 0;
}

int PictureState::Draw() {
    // Clears to opaque black with depth 1.
    ActiveDevice->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer, 0xFF000000u, 1.0f, 0);
    ActiveDevice->BeginScene();
    sprite_->Begin(gfx::kSpriteAlphaBlend);
    // The source stops at (639, 479): the last column and row stay black.
    const gfx::Rect source{0, 0, 639, 479};
    // The same point serves as both centre and position, so the picture's top-left corner lands at
    // screen (0, 0).
    const gfx::Vector3 centre{318, 239, 0};
    sprite_->Draw(picture_, &source, &centre, &centre, 0xFFFFFFFFu);
    // This is drawn after the picture inside the same batch, so it appears on top.
    DrawOverPicture();
    sprite_->End();
    ActiveDevice->EndScene();
    return 0;
}

int PictureState::GetState() {
    // Returns 1 only when Return is held and more than 1000 ms have passed since InitPictures;
    // Return pressed at 800 ms gives 0.
    return keyboard_->IsDown(platform::kVkReturn) != 0 && timer_->SinceStart() > 1000 ? 1 : 0;
}

void PictureState::ReleasePictures() {
    if (sprite_ != nullptr) {
        sprite_->Release();
    }
    timer_->Destroy();
    // Either texture may be missing.
    for (gfx::Texture* t : {picture_, extra_}) {
        if (t != nullptr) {
            t->Release();
        }
    }
    keyboard_->Destroy();
}

}  // namespace veldris
