/*
 * Keeps the process-wide registry that GDI handles point into. Objects and contexts are owned in
 * maps keyed by their own addresses, so a handle is valid exactly while its key is present. Stock
 * objects are made on first request and cached by index. Each window has one surface, remade when
 * its size changes. A font object's face is opened lazily the first time it is used.
 */
#include "gdi/gdi_state.h"

namespace platform::gdi {

GdiState& GdiState::Get() {
    static GdiState* state = new GdiState();  // never destroyed: other threads may draw at exit
    return *state;
}

GdiState::GdiState() = default;

GdiObject* GdiState::AddObject(std::unique_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    // Keying by the object's own address lets Live check a handle with one lookup; the map owns
    // the object, so erasing the entry destroys it.
    objects_[raw] = std::move(object);
    return raw;
}

void GdiState::RemoveObject(GdiObject* object) {
    // Erasing an address that is not registered does nothing.
    objects_.erase(object);
}

DeviceContext* GdiState::AddContext(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* raw = dc.get();
    dcs_[raw] = std::move(dc);
    return raw;
}

void GdiState::RemoveContext(DeviceContext* dc) {
    dcs_.erase(dc);
}

GdiObject* GdiState::Stock(int index) {
    // A given index yields the same object on every call, so stock handles compare equal.
    if (const auto it = stock_.find(index); it != stock_.end()) {
        return it->second;
    }
    auto object = std::make_unique<GdiObject>();
    object->stock = true;
    switch (index) {
        case kWhiteBrush:
        case kLtGrayBrush:
        case kGrayBrush:
        case kDkGrayBrush:
        case kBlackBrush: {
            // Indexing by index - kWhiteBrush requires the five brush constants to be consecutive
            // and in this order; kGrayBrush would then pick entry 2, 0x808080.
            static constexpr ColorRef kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            object->kind = ObjectKind::kBrush;
            object->color = kGreys[index - kWhiteBrush];
            break;
        }
        case kNullBrush:
            object->kind = ObjectKind::kBrush;
            object->hollow = true;
            break;
        case kWhitePen:
        case kBlackPen:
        case kNullPen:
            object->kind = ObjectKind::kPen;
            object->color = index == kWhitePen ? 0xFFFFFF : 0x000000;
            object->hollow = index == kNullPen;
            break;
        case kSystemFont:
        case kDefaultGuiFont:
            object->kind = ObjectKind::kFont;
            object->font_request.face = std::string(text::kFaceSystem);
            object->font_request.height = index == kSystemFont ? 16 : 13;
            break;
        case kStockBitmapIndex:
            object->kind = ObjectKind::kBitmap;
            object->bitmap = std::make_shared<PixelSurface>(1, 1);
            break;
        // An unknown index is neither registered nor cached, so every later call with it returns
        // null again.
        default:
            return nullptr;
    }
    GdiObject* raw = AddObject(std::move(object));
    stock_[index] = raw;
    return raw;
}

std::shared_ptr<PixelSurface> GdiState::WindowSurface(WindowHandle window, int width, int height) {
    std::shared_ptr<PixelSurface>& surface = window_surfaces_[window];
    // A surface is reused only at the same width and height. Otherwise a new black one replaces
    // it, and contexts still holding the old shared_ptr keep drawing on the old surface.
    if (!surface || surface->width != width || surface->height != height) {
        surface = std::make_shared<PixelSurface>(width, height);
    }
    return surface;
}

const text::Font& GdiState::FontOf(GdiObject* font) {
    // The flag is set whatever Open returns, so a face is opened at most once per object.
    if (!font->font_opened) {
        font->font = text::Font::Open(font->font_request);
        font->font_opened = true;
    }
    return font->font;
}

}  // namespace platform::gdi
