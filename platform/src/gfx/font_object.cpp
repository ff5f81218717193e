#include "platform/gfx/font_object.h"

#include <algorithm>

#include "platform/text/draw.h"

namespace platform::gfx {

Result FontObject::Create(Device* device, const text::FontRequest& request, FontObject** font) {
    if (font == nullptr) {
        return kErrInvalidCall;
    }
    *font = nullptr;
    if (device == nullptr) {
        return kErrInvalidCall;
    }
    text::Font opened = text::Font::Open(request);
    if (!opened.IsValid()) {
        return kErrInvalidCall;
    }
    *font = new FontObject(device, std::move(opened));
    return kOk;
}

FontObject::FontObject(Device* device, text::Font font) : device_(device), font_(std::move(font)) {
    device_->AddRef();
}

FontObject::~FontObject() {
    device_->Release();
}

int FontObject::DrawText(std::string_view utf8, const Rect& rect, std::uint32_t format,
                         std::uint32_t argb) {
    if (device_->TestCooperativeLevel() != kOk) {
        return 0;
    }
    // The back buffer is the device's own writable memory; BackBuffer() hands it out read-only
    // for presenting. Shown frames ignore alpha, so glyphs only blend colour.
    const FrameView back = device_->BackBuffer();
    const text::Surface target{const_cast<std::uint32_t*>(back.pixels), back.width, back.height,
                               back.pitch, false};
    text::Rect area{rect.left, rect.top, rect.right, rect.bottom};
    if ((format & text::kDtNoClip) != 0) {  // only the top left matters without clipping
        area.right = std::max(area.right, area.left);
        area.bottom = std::max(area.bottom, area.top);
    }
    return text::DrawText(target, font_, utf8, area, format, argb);
}

}  // namespace platform::gfx
