/*
 * Holds the rendering device, one sprite object and texture per Slot, two fonts and the
 * source-rectangle table, and does all drawing with them. CreateDeviceAndAssets must succeed
 * before any draw. It creates the device, then loads each slot's file in Slot order, then makes
 * the fonts. A draw either stands alone (DrawSprite and DrawSpriteRow open and close their own
 * batch) or sits between BeginBatch and EndBatch of the same slot. Every placement goes through
 * QueueSprite. Release frees everything and leaves every pointer null.
 */
#include "graphics.h"

#include "platform/gfx/texture_loader.h"
#include "platform/message_box.h"

namespace telvo {

// Indexed by Slot: entry i is loaded into slots_[i], so this order must follow the enum's.
const std::array<const char*, kSlotCount> kSlotFiles = {
    "shooting_player.dds", "shooting_enemy.dds",  "shooting_bullet1.dds", "shooting_mapset.bmp",
    "menu_selectbar.dds",  "chara_selectbar.dds", "nextmsg.bmp",          "anm01.dds",
    "anm02.dds",           "statusbar.bmp",       "talkbar.bmp",          "challenger.dds",
    "blackout.dds",        "life_bomb.bmp",
};

// Built once at construction, and only the rows assigned below get bounds.
std::array<gfx::Rect, kSpriteRectRows> InitialSpriteRects() {
    std::array<gfx::Rect, kSpriteRectRows> r{};
    r[0] = {0, 0, 31, 31};
    r[1] = {32, 0, 63, 31};
    r[2] = {0, 0, 320, 39};
    r[3] = {0, 0, 79, 79};
    r[4] = {0, 0, 159, 479};
    r[5] = {0, 0, 639, 159};
    // Five 24-by-24 cells spaced 48 apart: row 6 is (12, 12)-(36, 36) and row 10 is (204,
    // 12)-(228, 36).
    for (int i = 0; i < 5; ++i) {
        r[6 + i] = {12 + 48 * i, 12, 36 + 48 * i, 36};
    }
    // A grid of 3 columns by 5 rows of 48-pixel cells fills rows 11..25 row by row. Row 14 is
    // column 0 of the second grid row, (0, 48)-(47, 95).
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            r[11 + 3 * row + col] = {48 * col, 48 * row, 48 * col + 47, 48 * row + 47};
        }
    }
    // Scattered rows with hand-placed bounds; the rows between them keep their default.
    const std::pair<int, gfx::Rect> bullets[] = {
        {28, {16, 2, 28, 14}},    {29, {29, 2, 48, 20}},    {31, {74, 3, 122, 50}},
        {32, {126, 2, 146, 10}},  {39, {18, 42, 27, 61}},   {41, {326, 15, 337, 39}},
        {42, {340, 15, 354, 39}}, {43, {355, 15, 369, 39}}, {44, {292, 15, 315, 39}},
        {45, {315, 15, 323, 23}}, {46, {474, 14, 500, 23}}, {47, {396, 15, 407, 38}},
        {48, {386, 15, 395, 38}}, {49, {378, 15, 385, 38}}, {51, {482, 42, 487, 60}},
        {55, {451, 30, 455, 57}}, {56, {149, 15, 153, 31}}, {57, {157, 15, 167, 33}},
        {58, {168, 15, 178, 33}}, {59, {179, 15, 192, 32}}, {60, {193, 15, 206, 32}},
        {61, {207, 15, 224, 32}}, {62, {224, 15, 241, 32}}, {63, {241, 15, 258, 28}},
        {64, {259, 15, 276, 28}}, {65, {277, 15, 281, 38}},
    };
    for (const auto& [row, rect] : bullets) {
        r[static_cast<std::size_t>(row)] = rect;
    }
    // Three strips of ten 32-pixel cells: rows 66..75 at y 0, 76..85 at y 192 and 86..95 at y 224.
    // Row 70 is (128, 0)-(160, 32).
    for (int i = 0; i < 10; ++i) {
        r[66 + i] = {32 * i, 0, 32 * i + 32, 32};
        r[76 + i] = {32 * i, 192, 32 * i + 32, 224};
        r[86 + i] = {32 * i, 224, 32 * i + 32, 256};
    }
    // Two strips of eight 64-pixel cells: rows 96..103 on top and 104..111 beneath.
    for (int i = 0; i < 8; ++i) {
        r[96 + i] = {64 * i, 0, 64 * i + 64, 64};
        r[104 + i] = {64 * i, 64, 64 * i + 64, 128};
    }
    r[112] = {0, 0, 511, 31};
    const std::pair<int, gfx::Rect> enemies[] = {
        {113, {0, 0, 19, 33}},       {114, {19, 0, 38, 34}},      {115, {38, 0, 57, 33}},
        {116, {57, 0, 83, 41}},      {117, {83, 0, 101, 37}},     {118, {102, 0, 141, 56}},
        {119, {142, 0, 192, 45}},    {120, {193, 0, 213, 47}},    {121, {214, 0, 238, 46}},
        {122, {0, 128, 48, 173}},    {123, {49, 128, 72, 202}},   {124, {1, 216, 49, 261}},
        {125, {50, 216, 73, 290}},   {126, {73, 128, 100, 181}},  {128, {126, 128, 172, 202}},
        {134, {152, 128, 217, 173}}, {135, {344, 128, 371, 172}}, {136, {0, 302, 18, 346}},
        {137, {44, 302, 62, 346}},
    };
    for (const auto& [row, rect] : enemies) {
        r[static_cast<std::size_t>(row)] = rect;
    }
    return r;
}

// The matrix starts as identity; QueueSprite overwrites it before every draw.
Graphics::Graphics() : sprite_matrix_(gfx::MatrixIdentity()), sprite_rects_(InitialSpriteRects()) {}

Graphics::~Graphics() {
    Release();
}

void Graphics::Release() {
    // Cleared first, so DeviceExists reports false while the objects below are released.
    device_exists_ = 0;
    // A slot's sprite and texture are released separately, because either can be null after a
    // failed load. The slot is then reset to two nulls.
    for (SpriteSlot& slot : slots_) {
        if (slot.sprite != nullptr) {
            slot.sprite->Release();
        }
        if (slot.texture != nullptr) {
            slot.texture->Release();
        }
        slot = {};
    }
    for (gfx::FontObject** font : {&font16_, &font24_}) {
        if (*font != nullptr) {
            (*font)->Release();
            *font = nullptr;
        }
    }
    // The device is released before the interface it was made from. Nulling each pointer makes a
    // second call, such as the destructor's after an explicit Release, do nothing.
    if (device_ != nullptr) {
        device_->Release();
        device_ = nullptr;
    }
    if (direct3d_ != nullptr) {
        direct3d_->Release();
        direct3d_ = nullptr;
    }
}

// Uses a 640x480 windowed back buffer with one buffer, in the adapter's current display format.
bool Graphics::CreateDevice(platform::WindowHandle window) {
    direct3d_ = gfx::Direct3D::Create(32);
    gfx::DisplayMode mode;
    if (direct3d_ != nullptr) {
        direct3d_->GetAdapterDisplayMode(0, &mode);
    }
    gfx::PresentParameters params;
    params.back_buffer_width = 640;
    params.back_buffer_height = 480;
    params.back_buffer_format = mode.format;
    params.back_buffer_count = 1;
    params.swap_effect = gfx::SwapEffect::Discard;
    params.windowed = 1;
    // The first window passed becomes the owner of the warning boxes for all later calls.
    if (message_owner_ == nullptr) {
        message_owner_ = window;
    }
    // Without the interface every attempt fails, and both boxes are shown.
    const auto attempt = [&](gfx::DeviceType type, std::uint32_t behaviour) {
        return direct3d_ != nullptr &&
               direct3d_->CreateDevice(0, type, window, behaviour, &params, &device_) >= 0;
    };
    // Short-circuit: software vertex processing is tried only when hardware processing failed, and
    // no box appears when either succeeds.
    if (attempt(gfx::DeviceType::Hal, gfx::kCreateHardwareVertexProcessing) ||
        attempt(gfx::DeviceType::Hal, gfx::kCreateSoftwareVertexProcessing)) {
        return true;
    }
    platform::MessageBox(message_owner_, kBothDevicesFailedText, kDeviceCaption,
                         platform::kMbIconWarning);
    // Reached only after the first warning; the reference device is tried with software vertex
    // processing only.
    if (attempt(gfx::DeviceType::Ref, gfx::kCreateSoftwareVertexProcessing)) {
        return true;
    }
    platform::MessageBox(message_owner_, kNoDeviceText, kDeviceCaption, platform::kMbIconWarning);
    return false;
}

bool Graphics::CreateDeviceAndAssets(platform::WindowHandle window) {
    // When no device was made, no assets are attempted and device_exists_ stays 0.
    if (!CreateDevice(window)) {
        return false;
    }
    // A failed sprite or texture creation is not checked here. It leaves that pointer null, and
    // the draw calls test for null.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        gfx::SpriteBatch::Create(device_, &slots_[i].sprite);
        gfx::CreateTextureFromFile(device_, kSlotFiles[i], &slots_[i].texture);
    }
    platform::text::FontRequest request;
    // Both fonts come from one request; only the height changes, 16 then 24.
    request.face = "ＭＳ ゴシック";
    request.height = 16;
    gfx::FontObject::Create(device_, request, &font16_);
    request.height = 24;
    gfx::FontObject::Create(device_, request, &font24_);
    // Set after the loads even if some files did not load.
    device_exists_ = 1;
    return true;
}

void Graphics::DrawSprite(Slot slot, const gfx::Rect& source, float x, float y,
                          const gfx::Vector2* scale) {
    // Casting the enum to an index relies on Slot values running 0..13 in the order of slots_.
    const SpriteSlot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.sprite == nullptr || s.texture == nullptr) {
        return;  // a picture that did not load draws nothing
    }
    // Begin, one queued draw and End, so the sprite is submitted before the call returns.
    s.sprite->Begin(gfx::kSpriteAlphaBlend);
    QueueSprite(s, source, x, y, scale);
    s.sprite->End();
}

// Scales about the origin, with no centre and no rotation, then translates to (x, y), so the
// source's top left lands at (x, y). With kHalfScale, a 64-pixel-wide rectangle covers 32 pixels
// from x.
void Graphics::QueueSprite(const SpriteSlot& s, const gfx::Rect& source, float x, float y,
                           const gfx::Vector2* scale) {
    // Kept in members because the transform call and SetTransform receive their addresses.
    sprite_translation_ = {x, y};
    sprite_matrix_ =
        gfx::MatrixTransformation2D(nullptr, 0.0f, scale, nullptr, 0.0f, &sprite_translation_);
    s.sprite->SetTransform(&sprite_matrix_);
    s.sprite->Draw(s.texture, &source, nullptr, nullptr, kOpaqueWhite);
}

void Graphics::BeginBatch(Slot slot) {
    // Only the sprite object is checked, so a slot whose texture failed still opens an empty
    // batch.
    const SpriteSlot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.sprite != nullptr) {
        s.sprite->Begin(gfx::kSpriteAlphaBlend);
    }
}

// Queues into the batch that BeginBatch opened for the same slot. The row must be below
// kSpriteRectRows.
void Graphics::DrawInBatch(Slot slot, int row, float x, float y, const gfx::Vector2* scale) {
    const SpriteSlot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.sprite != nullptr && s.texture != nullptr) {
        QueueSprite(s, sprite_rects_[static_cast<std::size_t>(row)], x, y, scale);
    }
}

void Graphics::EndBatch(Slot slot) {
    const SpriteSlot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.sprite != nullptr) {
        s.sprite->End();
    }
}

// The row picks the rectangle from the mutable table, so SpriteRects edits apply to later draws.
void Graphics::DrawSpriteRow(Slot slot, int row, float x, float y, const gfx::Vector2* scale) {
    DrawSprite(slot, sprite_rects_[static_cast<std::size_t>(row)], x, y, scale);
}

// The box has right = left + width and bottom = top + height: left 10 with width 100 gives right
// 110. A font that failed to create draws nothing.
void Graphics::DrawText(gfx::FontObject* font, std::string_view text, int left, int top, int width,
                        int height, std::uint32_t format, std::uint32_t argb) {
    if (font == nullptr) {
        return;
    }
    text_rect_ = {left, top, left + width, top + height};
    font->DrawText(text, text_rect_, format, argb);
}

void Graphics::DrawText16(std::string_view text, int left, int top, int width, int height,
                          std::uint32_t format, std::uint32_t argb) {
    DrawText(font16_, text, left, top, width, height, format, argb);
}

void Graphics::DrawText24(std::string_view text, int left, int top, int width, int height,
                          std::uint32_t format, std::uint32_t argb) {
    DrawText(font24_, text, left, top, width, height, format, argb);
}

}  // namespace telvo
