#pragma once
// What GDI handles point at, and the one lock that guards them all: every public call takes
// the lock for its whole effect, so contexts and bitmaps can be shared between threads.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/text/font.h"
#include "platform/text/surface.h"

namespace platform::gdi {

// 32-bit pixels 0xFFRRGGBB, rows top-down, no padding.
struct PixelSurface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelSurface(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w),
          height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    text::Surface AsTextSurface() { return {pixels.data(), width, height, width, false}; }
};

enum class ObjectKind { kBitmap, kFont, kBrush, kPen, kRegion };

// The 1 × 1 bitmap a new memory context holds (not reachable through GetStockObject).
inline constexpr int kStockBitmapIndex = 21;

}  // namespace platform::gdi

namespace platform::gdi {

struct GdiObject {
    ObjectKind kind = ObjectKind::kBitmap;
    bool stock = false;
    std::shared_ptr<PixelSurface> bitmap;  // kBitmap
    text::Font font;                       // kFont
    text::FontRequest font_request;        // kFont, opened on first use
    bool font_opened = false;
    ColorRef color = 0;                    // kBrush, kPen
    bool hollow = false;                   // the null brush and pen draw nothing
    DeviceContext* selected_in = nullptr;  // bitmaps only
};

struct DeviceContext {
    WindowHandle window = nullptr;
    std::shared_ptr<PixelSurface> window_surface;  // window and screen contexts
    GdiObject* bitmap = nullptr;                   // memory contexts
    GdiObject* font = nullptr;
    GdiObject* brush = nullptr;
    GdiObject* pen = nullptr;
    ColorRef text_color = 0x000000;
    ColorRef bk_color = 0xFFFFFF;
    int bk_mode = kOpaque;

    PixelSurface* Target() const {
        return window_surface ? window_surface.get() : bitmap ? bitmap->bitmap.get() : nullptr;
    }
};

class GdiState {
  public:
    static GdiState& Get();

    std::mutex mutex;

    // Lock held for all of these.
    bool Live(const DeviceContext* dc) const { return dc && dcs_.count(dc) != 0; }
    bool Live(const GdiObject* object) const { return object && objects_.count(object) != 0; }
    GdiObject* Stock(int index);
    GdiObject* AddObject(std::unique_ptr<GdiObject> object);
    void RemoveObject(GdiObject* object);
    DeviceContext* AddContext(std::unique_ptr<DeviceContext> dc);
    void RemoveContext(DeviceContext* dc);
    // The surface a window's contexts draw on, made (black) or remade at the client size.
    std::shared_ptr<PixelSurface> WindowSurface(WindowHandle window, int width, int height);
    // Opens a font object's face on first use.
    const text::Font& FontOf(GdiObject* font);

  private:
    GdiState();
    std::map<const GdiObject*, std::unique_ptr<GdiObject>> objects_;
    std::map<const DeviceContext*, std::unique_ptr<DeviceContext>> dcs_;
    std::map<int, GdiObject*> stock_;
    std::map<WindowHandle, std::shared_ptr<PixelSurface>> window_surfaces_;
};

// A window or screen context over the surface (lock held).
DcHandle NewWindowContext(WindowHandle window, std::shared_ptr<PixelSurface> surface);

// 0x00BBGGRR <-> 0xFFRRGGBB.
constexpr std::uint32_t PixelFromColor(ColorRef c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr ColorRef ColorFromPixel(std::uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace platform::gdi
