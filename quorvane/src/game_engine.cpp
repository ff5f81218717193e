/*
 * Wraps the Direct3D device for the game. InitDirect3D creates the device, the default font and
 * the sprite renderer and sets the blend and texture states; each frame then runs Clear,
 * BeginScene, the draw calls and EndScene. Textures live in textures_ and are addressed by index,
 * and each texture's tint and centre are combined at draw time with the global tint from
 * SetGlobalTint. The destructor releases the textures and the graphics objects.
 */
#include "game_engine.h"

#include "log_writer.h"
#include "platform/clock.h"
#include "platform/gfx/texture_loader.h"
#include "platform/message_box.h"
#include "platform/text/draw.h"

namespace quorvane {
namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kSdkVersion = 120;
constexpr std::uint32_t kScreenVertexFvf = gfx::kFvfXyzRhw | gfx::kFvfDiffuse | gfx::kFvfTex1;

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

// Packs four channels into one 0xAARRGGBB word, each masked to 8 bits: (255, 1, 2, 3) gives
// 0xFF010203, and a channel of 256 would become 0.
std::uint32_t Argb(int alpha, int red, int green, int blue) {
    return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) |
           (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
}

void Fail(const char* box_text, const char* log_text) {
    platform::MessageBox(nullptr, box_text, "error", platform::kMbOk | platform::kMbIconError);
    LogWriter(log_text);
}

}  // namespace

std::uint8_t TintByte(float product) {
    if (product >= 1.0f) {
        return 255;
    }
    if (product <= 0.0f) {
        return 0;
    }
    // Rounds to nearest: 0.5 gives 127.5 + 0.5, stored as 128.
    return static_cast<std::uint8_t>(product * 255.0f + 0.5f);
}

GameEngine::GameEngine() = default;

GameEngine::~GameEngine() {
    // Textures are released first and the Direct3D object last, after the device made from it.
    for (auto& t : textures_) {
        if (t->texture != nullptr) {
            t->texture->Release();
        }
    }
    textures_.clear();
    if (sprite_ != nullptr) {
        sprite_->Release();
    }
    if (font_ != nullptr) {
        font_->Release();
    }
    if (device_ != nullptr) {
        device_->Release();
    }
    if (direct3d_ != nullptr) {
        direct3d_->Release();
    }
}

int GameEngine::SetSettings(const LaunchSettings& settings) {
    settings_ = settings;
    return 0;
}

int GameEngine::InitDirect3D(platform::WindowHandle window, int full_screen, int width, int height,
                             const LaunchSettings& settings) {
    settings_ = settings;
    window_ = window;
    direct3d_ = gfx::Direct3D::Create(kSdkVersion);
    if (direct3d_ == nullptr) {
        Fail("Direct3D の作成に失敗しました。", "Direct3D の作成に失敗しました");
        return -1;
    }
    params_ = {};
    gfx::DisplayMode mode;
    direct3d_->GetAdapterDisplayMode(0, &mode);
    // Full screen takes a fixed 32-bit format; windowed uses the desktop's current format so the
    // back buffer matches it.
    params_.back_buffer_format = full_screen != 0 ? gfx::Format::X8R8G8B8 : mode.format;
    params_.back_buffer_width = static_cast<std::uint32_t>(width);
    params_.back_buffer_height = static_cast<std::uint32_t>(height);
    params_.swap_effect = gfx::SwapEffect::Flip;
    params_.windowed = full_screen != 0 ? 0 : 1;
    params_.enable_auto_depth_stencil = 1;
    params_.auto_depth_stencil_format = gfx::Format::D16;
    // This copy is what EndScene hands to Reset after a failed present.
    reset_params_ = params_;

    LogWriter("デバイスを作成します");
    struct Attempt {
        gfx::DeviceType type;
        std::uint32_t behaviour;
        const char* line;
    };
    const Attempt attempts[] = {
        {gfx::DeviceType::Hal, gfx::kCreateHardwareVertexProcessing, "T&L HALで起動します"},
        {gfx::DeviceType::Hal, gfx::kCreateSoftwareVertexProcessing, "HALで起動します"},
        {gfx::DeviceType::Ref, gfx::kCreateSoftwareVertexProcessing, "REFで起動します"},
    };
    // Tries hardware vertex processing, then software vertex processing on the hardware device,
    // then the reference device, and stops at the first success.
    for (const Attempt& a : attempts) {
        // Each attempt starts from a fresh copy of params_, so anything CreateDevice writes into p
        // does not carry into the next attempt.
        gfx::PresentParameters p = params_;
        if (direct3d_->CreateDevice(0, a.type, window, a.behaviour, &p, &device_) == gfx::kOk) {
            LogWriter(a.line);  // the kind that succeeded
            break;
        }
    }
    if (device_ == nullptr) {
        Fail("Direct3D の初期化に失敗しました。", "デバイスの作成に失敗しました");
        // Nulling after release keeps the destructor from releasing it again.
        direct3d_->Release();
        direct3d_ = nullptr;
        return -1;
    }
    // The font and sprite are created without checking the result; if sprite_ stays null
    // DrawSprite does nothing, and if font_ stays null DrawText does nothing.
    MakeFont("ＭＳ Ｐゴシック", 14);
    gfx::Sprite8::Create(device_, &sprite_);
    device_->SetRenderState(gfx::RenderState::ZEnable, 1);
    device_->SetRenderState(gfx::RenderState::Lighting, 0);
    // With both blend factors at one, each drawn pixel is added to what is already there.
    device_->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device_->SetRenderState(gfx::RenderState::SrcBlend,
                            static_cast<std::uint32_t>(gfx::Blend::One));
    device_->SetRenderState(gfx::RenderState::DestBlend,
                            static_cast<std::uint32_t>(gfx::Blend::One));
    // Colour and alpha are the texture times the vertex or sprite colour, which is how the colour
    // DrawSprite passes reaches the screen.
    device_->SetTextureStageState(0, gfx::StageState::ColorOp,
                                  static_cast<std::uint32_t>(gfx::TextureOp::Modulate));
    device_->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::kTaTexture);
    device_->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::kTaDiffuse);
    device_->SetTextureStageState(0, gfx::StageState::AlphaOp,
                                  static_cast<std::uint32_t>(gfx::TextureOp::Modulate));
    device_->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::kTaTexture);
    device_->SetTextureStageState(0, gfx::StageState::AlphaArg2, gfx::kTaDiffuse);
    return 0;
}

int GameEngine::BeginScene() {
    // Returns 0 only when a device exists and its BeginScene succeeds.
    return device_ != nullptr && device_->BeginScene() == gfx::kOk ? 0 : -1;
}

int GameEngine::EndScene() {
    if (device_ == nullptr) {
        return -1;
    }
    device_->EndScene();
    // A failed present resets the device with the saved parameters; the call still returns 0.
    if (device_->Present(nullptr, nullptr, nullptr, nullptr) != gfx::kOk) {
        gfx::PresentParameters p = reset_params_;
        device_->Reset(&p);  // the frame is lost; managed textures survive
    }
    return 0;
}

int GameEngine::SetColourKey(std::uint8_t enabled, int red, int green, int blue) {
    key_enabled_ = enabled;
    key_red_ = red;
    key_green_ = green;
    key_blue_ = blue;
    return 0;
}

int GameEngine::SetClearColour(int red, int green, int blue) {
    clear_red_ = red;
    clear_green_ = green;
    clear_blue_ = blue;
    return 0;
}

int GameEngine::SetGlobalTint(float red, float green, float blue, float alpha) {
    tint_[0] = red;
    tint_[1] = green;
    tint_[2] = blue;
    tint_[3] = alpha;
    return 0;
}

// Valid handles run from 0 to size - 1; the -1 from a failed load maps to null.
EngineTexture* GameEngine::Find(int handle) {
    if (handle < 0 || handle >= static_cast<int>(textures_.size())) {
        return nullptr;
    }
    return textures_[static_cast<std::size_t>(handle)].get();
}

const EngineTexture* GameEngine::Texture(int handle) const {
    // Reuses the non-const lookup; the entry is only handed out as const.
    return const_cast<GameEngine*>(this)->Find(handle);
}

int GameEngine::LoadTexture(const std::string& path) {
    LogWriter(path + "を画像として読み込みます");
    // Appending first fixes the returned index at the last position before the load is tried.
    textures_.push_back(std::make_unique<EngineTexture>());
    EngineTexture& entry = *textures_.back();
    // The key colour is given with alpha 255; with the key off, 0 is passed.
    const std::uint32_t key = key_enabled_ != 0 ? Argb(255, key_red_, key_green_, key_blue_) : 0;
    if (device_ == nullptr ||
        gfx::CreateTextureFromFileEx(device_, path.c_str(), gfx::kDefaultNonPow2,
                                     gfx::kDefaultNonPow2, gfx::kDefault, 0, gfx::Format::A8R8G8B8,
                                     gfx::kPoolManaged, gfx::kDefault, gfx::kDefault, key, nullptr,
                                     nullptr, &entry.texture) != gfx::kOk) {
        entry.texture = nullptr;
        const std::string message = path + "の読み込みに失敗しました";
        platform::MessageBox(window_, message, "error", platform::kMbOk);
        LogWriter(message);
        return -1;  // the failed entry keeps its place in the list
    }
    // The centre defaults to half the size: a 64 by 32 texture gets 32, 16.
    entry.width = entry.texture->Width();
    entry.height = entry.texture->Height();
    entry.centre_x = entry.width / 2;
    entry.centre_y = entry.height / 2;
    return static_cast<int>(textures_.size()) - 1;
}

int GameEngine::SetTextureTint(int texture, float red, float green, float blue, float alpha) {
    EngineTexture* entry = Find(texture);
    // An unknown handle is ignored, and the call still returns 0.
    if (entry != nullptr) {
        entry->tint[0] = red;
        entry->tint[1] = green;
        entry->tint[2] = blue;
        entry->tint[3] = alpha;
    }
    return 0;
}

int GameEngine::SetTextureCentre(int texture, std::uint8_t use_given, int x, int y) {
    EngineTexture* entry = Find(texture);  // callers pass -1 after a failed load
    // A negative coordinate leaves the centre as it is, even when use_given is not 1.
    if (entry == nullptr || x < 0 || y < 0) {
        return 0;
    }
    // Any use_given other than 1 resets the centre to half the size, ignoring x and y.
    entry->centre_x = use_given == 1 ? x : entry->width / 2;
    entry->centre_y = use_given == 1 ? y : entry->height / 2;
    return 0;
}

int GameEngine::DrawQuad(int x, int y, int height, int width, int texture) {
    EngineTexture* entry = Find(texture);
    if (entry == nullptr || entry->texture == nullptr || device_ == nullptr) {
        return 0;
    }
    const float l = static_cast<float>(x), t = static_cast<float>(y);
    const float r = static_cast<float>(x + width), b = static_cast<float>(y + height);
    // Pre-transformed screen corners in fan order with white colour, so modulation leaves the
    // texture unchanged; the UVs span the whole texture.
    const ScreenVertex v[4] = {{l, t, 0, 1, 0xFFFFFFFFu, 0, 0},
                               {r, t, 0, 1, 0xFFFFFFFFu, 1, 0},
                               {r, b, 0, 1, 0xFFFFFFFFu, 1, 1},
                               {l, b, 0, 1, 0xFFFFFFFFu, 0, 1}};
    device_->SetTexture(0, entry->texture);
    device_->SetFVF(kScreenVertexFvf);
    device_->DrawPrimitiveUP(gfx::Primitive::TriangleFan, 2, v, sizeof(ScreenVertex));
    return 0;
}

int GameEngine::DrawSprite(int x, int y, int source_x, int source_y, int height, int width,
                           float scale_x, float scale_y, int angle, int texture) {
    EngineTexture* entry = Find(texture);
    if (entry == nullptr || entry->texture == nullptr || sprite_ == nullptr) {
        return 0;
    }
    // Sprites whose position lies outside these fixed ranges are skipped before any drawing.
    if (x < -32 || x > 680 || y < -32 || y >= 680) {
        return 0;
    }
    gfx::Rect source;
    source.left = source_x;
    source.top = source_y;
    // A width of 0 takes the rest of the row: on a 256-wide texture with source_x 64, right is 64
    // + 192 = 256.
    source.right = source.left + (width != 0 ? width : entry->width - source_x);
    source.bottom = source.top + (height != 0 ? height : entry->height - source_y);
    // Each channel is the texture's tint times the global tint, passed through TintByte and packed
    // as alpha, red, green, blue.
    const std::uint32_t colour = (std::uint32_t{TintByte(entry->tint[3] * tint_[3])} << 24) |
                                 (std::uint32_t{TintByte(entry->tint[0] * tint_[0])} << 16) |
                                 (std::uint32_t{TintByte(entry->tint[1] * tint_[1])} << 8) |
                                 std::uint32_t{TintByte(entry->tint[2] * tint_[2])};
    const gfx::Vector2 scaling{scale_x, scale_y};
    const gfx::Vector2 centre{static_cast<float>(entry->centre_x),
                              static_cast<float>(entry->centre_y)};
    const gfx::Vector2 translation{static_cast<float>(x), static_cast<float>(y)};
    // Degrees are reduced below 360 in size and turned into radians: 450 gives 90, about 1.5708.
    const float rotation = static_cast<float>(angle % 360) * 0.017453292f;
    // Each sprite gets its own Begin and End pair.
    sprite_->Begin();
    sprite_->Draw(entry->texture, &source, &scaling, &centre, rotation, &translation, colour);
    sprite_->End();
    return 0;
}

bool GameEngine::MakeFont(const char* face, int height) {
    if (device_ == nullptr) {
        return false;
    }
    gfx::FontObject* made = nullptr;
    if (gfx::FontObject::Create(device_, {face, height, 0, 400}, &made) != gfx::kOk) {
        return false;
    }
    // The new font is made before the old one is released, so a failure keeps the current font.
    if (font_ != nullptr) {
        font_->Release();
    }
    font_ = made;
    return true;
}

int GameEngine::SetFont(const char* face, int height) {
    return MakeFont(face != nullptr ? face : "ＭＳ Ｐ明朝", height) ? 0 : -1;
}

int GameEngine::DrawText(const std::string& text, int x, int y) {
    if (font_ == nullptr) {
        return 0;
    }
    // The no-clip flag keeps the text from being cut at the edges of the given rectangle.
    font_->DrawText(text, {x, y, 100, 100},
                    platform::text::kDtNoClip | platform::text::kDtExpandTabs,
                    Argb(text_alpha_, text_red_, text_green_, text_blue_));
    return 0;
}

int GameEngine::SetTextColour(int red, int green, int blue, int alpha) {
    text_red_ = red;
    text_green_ = green;
    text_blue_ = blue;
    text_alpha_ = alpha;
    return 0;
}

int GameEngine::Clear() {
    if (device_ == nullptr) {
        return -1;
    }
    // Clears colour to the clear colour at full alpha and depth to 1.0.
    device_->Clear(0, nullptr, gfx::kClearTarget | gfx::kClearZBuffer,
                   Argb(255, clear_red_, clear_green_, clear_blue_), 1.0f, 0);
    return 0;
}

int GameEngine::StartStopWatch() {
    stopwatch_start_ = platform::GetTime();
    return 0;
}

double GameEngine::GetElapsedSeconds() const {
    // The unsigned difference is read as a signed 32-bit count and scaled by 0.001, so 1500 ticks
    // give 1.5.
    const auto elapsed = static_cast<std::int32_t>(platform::GetTime() - stopwatch_start_);
    return static_cast<double>(elapsed) * 0.001;
}

}  // namespace quorvane
