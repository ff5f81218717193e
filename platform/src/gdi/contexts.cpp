// Contexts and objects: creation, selection and deletion.
#include <algorithm>
#include <utility>
#include <vector>

#include "gdi/gdi_state.h"
#include "platform/fs.h"
#include "platform/image/image.h"
#include "platform/resources.h"

namespace platform::gdi {
namespace {

// The context's defaults: the stock bitmap (memory contexts), system font, white brush, black pen.
void SelectDefaults(GdiState& state, DeviceContext& dc) {
    // Only font, brush and pen are set here. CreateCompatibleDC sets a memory context's bitmap,
    // and a window context draws to its own surface.
    dc.font = state.Stock(kSystemFont);
    dc.brush = state.Stock(kWhiteBrush);
    dc.pen = state.Stock(kBlackPen);
}

BitmapHandle BitmapFromImage(const image::Image& picture, int width, int height) {
    // Returns null for an empty picture or a result over image::PixelLimit. A width or height of 0
    // keeps the picture's own size.
    if (picture.width <= 0 || picture.height <= 0) {
        return nullptr;
    }
    const int w = width > 0 ? width : picture.width;
    const int h = height > 0 ? height : picture.height;
    if (static_cast<std::int64_t>(w) * h > image::PixelLimit()) {
        return nullptr;
    }
    auto surface = std::make_shared<PixelSurface>(w, h);
    for (int y = 0; y < h; ++y) {
        // Nearest-neighbour scaling by floor: a picture 4 wide drawn 8 wide takes x = 5 from 5 * 4
        // / 8 = 2.
        const int sy = static_cast<int>(static_cast<std::int64_t>(y) * picture.height / h);
        std::uint32_t* row = surface->Row(y);
        for (int x = 0; x < w; ++x) {
            const int sx = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / w);
            // The alpha byte is forced to 0xFF, so each loaded pixel is opaque.
            row[x] = picture.At(sx, sy) | 0xFF000000u;
        }
    }
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::kBitmap;
    object->bitmap = std::move(surface);
    // The surface is built before the lock is taken; only adding the object holds it.
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.AddObject(std::move(object));
}

BitmapHandle BitmapFromBytes(std::span<const std::uint8_t> bytes, int width, int height) {
    image::Image picture;
    // An empty span or bytes the decoder rejects give null, as does any failure in
    // BitmapFromImage.
    if (bytes.empty() || !image::DecodeImage(bytes.data(), bytes.size(), &picture)) {
        return nullptr;
    }
    return BitmapFromImage(picture, width, height);
}

}  // namespace

DcHandle CreateCompatibleDC(DcHandle /*dc*/) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    auto dc = std::make_unique<DeviceContext>();
    SelectDefaults(state, *dc);
    // Each new memory context starts with the stock bitmap. GetStockObject never hands that bitmap
    // out, so a caller sees it only as the previous object when selecting its own bitmap.
    dc->bitmap = state.Stock(kStockBitmapIndex);
    return state.AddContext(std::move(dc));
}

DcHandle NewWindowContext(WindowHandle window, std::shared_ptr<PixelSurface> surface) {
    GdiState& state = GdiState::Get();
    auto dc = std::make_unique<DeviceContext>();
    dc->window = window;
    dc->window_surface = std::move(surface);
    SelectDefaults(state, *dc);
    return state.AddContext(std::move(dc));
}

bool DeleteDC(DcHandle dc) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.Live(dc) || dc->window_surface) {
        return false;  // window contexts are freed by ReleaseDC / EndPaint
    }
    // Deleting the context frees its bitmap to be selected elsewhere or deleted. The bitmap object
    // itself lives on.
    if (dc->bitmap && !dc->bitmap->stock) {
        dc->bitmap->selected_in = nullptr;
    }
    state.RemoveContext(dc);
    return true;
}

BitmapHandle CreateCompatibleBitmap(DcHandle dc, int width, int height) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    // Both sides must be positive and within image::kMaxDimension. Their product must be within
    // image::PixelLimit, and it is computed in 64 bits so it cannot wrap.
    if (!state.Live(dc) || width <= 0 || height <= 0 || width > image::kMaxDimension ||
        height > image::kMaxDimension ||
        static_cast<std::int64_t>(width) * height > image::PixelLimit()) {
        return nullptr;
    }
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::kBitmap;
    object->bitmap = std::make_shared<PixelSurface>(width, height);
    return state.AddObject(std::move(object));
}

BitmapHandle LoadBitmap(InstanceHandle /*instance*/, std::string_view name) {
    return BitmapFromBytes(FindResource(name), 0, 0);
}

ObjectHandle LoadImage(InstanceHandle /*instance*/, std::string_view name, std::uint32_t type,
                       int width, int height, std::uint32_t flags) {
    // Only bitmaps are loaded, and negative sizes are refused.
    if (type != kImageBitmap || width < 0 || height < 0) {
        return nullptr;
    }
    if ((flags & kLrLoadFromFile) == 0) {
        return BitmapFromBytes(FindResource(name), width, height);
    }
    image::Image picture;
    std::string why;
    // A file that fails to load is reported with its reason, while a resource that fails only
    // gives null.
    if (!image::LoadImageFile(std::string(name), &picture, &why)) {
        ReportNotLoaded(name, why);
        return nullptr;
    }
    return BitmapFromImage(picture, width, height);
}

bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo* info) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!info || !state.Live(bitmap) || bitmap->kind != ObjectKind::kBitmap) {
        return false;
    }
    *info = {bitmap->bitmap->width, bitmap->bitmap->height, 32};
    return true;
}

ObjectHandle GetStockObject(int index) {
    if (index == kStockBitmapIndex) {
        return nullptr;
    }
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.Stock(index);
}

ObjectHandle SelectObject(DcHandle dc, ObjectHandle object) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.Live(dc) || !state.Live(object)) {
        return nullptr;
    }
    GdiObject* previous = nullptr;
    switch (object->kind) {
        case ObjectKind::kBitmap:
            // Only memory contexts hold bitmaps, and a bitmap sits in one context at a time.
            if (dc->window_surface ||
                (!object->stock && object->selected_in && object->selected_in != dc)) {
                return nullptr;
            }
            // The outgoing bitmap is released before the new one is marked, so reselecting the
            // same bitmap still ends with it marked as in this context.
            previous = dc->bitmap;
            if (previous && !previous->stock) {
                previous->selected_in = nullptr;
            }
            dc->bitmap = object;
            // Stock bitmaps are never marked, so one can sit in any number of contexts.
            if (!object->stock) {
                object->selected_in = dc;
            }
            break;
        case ObjectKind::kFont:
            // Fonts, brushes and pens are not marked as selected, so one object can be in several
            // contexts and DeleteObject does not see it as in use.
            previous = std::exchange(dc->font, object);
            break;
        case ObjectKind::kBrush:
            previous = std::exchange(dc->brush, object);
            break;
        case ObjectKind::kPen:
            previous = std::exchange(dc->pen, object);
            break;
        case ObjectKind::kRegion:
            // Regions cannot be selected; the call gives null, as for a dead handle.
            return nullptr;
    }
    return previous;
}

bool DeleteObject(ObjectHandle object) {
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    if (!state.Live(object)) {
        return false;
    }
    if (object->stock) {
        return true;  // stock objects stay
    }
    // A bitmap still selected into a context cannot be deleted until DeleteDC or another
    // SelectObject releases it.
    if (object->selected_in) {
        return false;
    }
    state.RemoveObject(object);
    return true;
}

BrushHandle CreateSolidBrush(ColorRef color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::kBrush;
    // The colour's top byte is dropped when it is stored.
    object->color = color & 0xFFFFFF;
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.AddObject(std::move(object));
}

// Only face, height, width, weight and italic are kept; the other parameters are accepted and
// ignored.
FontHandle CreateFont(int height, int width, int /*escapement*/, int /*orientation*/, int weight,
                      std::uint32_t italic, std::uint32_t /*underline*/,
                      std::uint32_t /*strike_out*/, std::uint32_t /*charset*/,
                      std::uint32_t /*out_precision*/, std::uint32_t /*clip_precision*/,
                      std::uint32_t /*quality*/, std::uint32_t /*pitch_and_family*/,
                      std::string_view face) {
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::kFont;
    object->font_request.face = std::string(face);
    object->font_request.height = height;
    // A negative width is stored as 0, while the height keeps its sign.
    object->font_request.width = std::max(width, 0);
    object->font_request.weight = weight;
    object->font_request.italic = italic != 0;
    GdiState& state = GdiState::Get();
    std::lock_guard lock(state.mutex);
    return state.AddObject(std::move(object));
}

}  // namespace platform::gdi
