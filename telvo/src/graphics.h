#pragma once
// The device, the fourteen textures with their sprite objects and the two fonts, made once on
// the game thread, and the sprite and text drawing every screen uses: a source rectangle placed
// at a screen position, optionally scaled about its top left, never rotated or tinted.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/gfx/device.h"
#include "platform/gfx/font_object.h"
#include "platform/gfx/math.h"
#include "platform/gfx/sprite.h"
#include "platform/window.h"

namespace telvo {

namespace gfx = platform::gfx;

enum class Slot {
    Player,
    Enemy,
    Bullet,
    Mapset,
    MenuSelectBar,
    CharaSelectBar,
    NextMessage,
    Fireball,
    Explosion,
    StatusBar,
    TalkBar,
    Challenger,
    Blackout,
    LifeBomb,
};
inline constexpr int kSlotCount = 14;
extern const std::array<const char*, kSlotCount> kSlotFiles;

inline constexpr int kSpriteRectRows = 139;
// The source rectangles in texels, right and bottom exclusive; rows nobody draws are empty.
std::array<gfx::Rect, kSpriteRectRows> InitialSpriteRects();

inline constexpr gfx::Vector2 kHalfScale{0.5f, 0.5f};
inline constexpr gfx::Vector2 kFadeScale{300.0f, 300.0f};
inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

inline constexpr const char* kBothDevicesFailedText = "主要デバイス生成に失敗";
inline constexpr const char* kNoDeviceText = "デバイス生成に失敗";
inline constexpr const char* kDeviceCaption = "3D Device";

struct SpriteSlot {
    gfx::Texture* texture = nullptr;  // null when its file is missing or unreadable
    gfx::SpriteBatch* sprite = nullptr;
};

class Graphics {
  public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // HAL with hardware vertex processing, then HAL software, then (after the first box) the
    // reference rasteriser; the second box when that fails too. Then the textures and fonts.
    // False when there is no device at all.
    bool CreateDeviceAndAssets(platform::WindowHandle window);
    bool DeviceExists() const { return device_exists_ != 0; }
    // Releases the device and everything made on it (at the end of the program).
    void Release();
    gfx::Device* Device() const { return device_; }

    // One sprite batch of a single draw: rows of the table or any rectangle (the fade's).
    void DrawSprite(Slot slot, const gfx::Rect& source, float x, float y,
                    const gfx::Vector2* scale = nullptr);
    void DrawSpriteRow(Slot slot, int row, float x, float y, const gfx::Vector2* scale = nullptr);
    // A batch of several draws of one texture: Begin, any number of Draw, End.
    void BeginBatch(Slot slot);
    void DrawInBatch(Slot slot, int row, float x, float y, const gfx::Vector2* scale = nullptr);
    void EndBatch(Slot slot);
    // Text into the box (left, top)-(left + width, top + height).
    void DrawText16(std::string_view text, int left, int top, int width, int height,
                    std::uint32_t format, std::uint32_t argb);
    void DrawText24(std::string_view text, int left, int top, int width, int height,
                    std::uint32_t format, std::uint32_t argb);

    std::array<gfx::Rect, kSpriteRectRows>& SpriteRects() { return sprite_rects_; }
    const SpriteSlot& SlotOf(Slot slot) const { return slots_[static_cast<std::size_t>(slot)]; }

  private:
    bool CreateDevice(platform::WindowHandle window);
    void QueueSprite(const SpriteSlot& s, const gfx::Rect& source, float x, float y,
                     const gfx::Vector2* scale);
    void DrawText(gfx::FontObject* font, std::string_view text, int left, int top, int width,
                  int height, std::uint32_t format, std::uint32_t argb);

    gfx::Direct3D* direct3d_ = nullptr;
    gfx::Device* device_ = nullptr;
    std::int32_t device_exists_ = 0;
    platform::WindowHandle message_owner_ = nullptr;
    std::array<SpriteSlot, kSlotCount> slots_{};
    gfx::FontObject* font16_ = nullptr;
    gfx::FontObject* font24_ = nullptr;
    gfx::Vector2 sprite_translation_;
    gfx::Matrix sprite_matrix_;
    gfx::Rect text_rect_;
    std::array<gfx::Rect, kSpriteRectRows> sprite_rects_;
};

}  // namespace telvo
