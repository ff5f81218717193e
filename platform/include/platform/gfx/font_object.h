#pragma once
// The utility library's font object: a font made from a GDI-style request that draws text onto
// the device's back buffer at once, in call order, with DrawText's format flags.
#include <cstdint>
#include <string_view>

#include "platform/gfx/device.h"
#include "platform/text/font.h"

namespace platform::gfx {

class FontObject : public RefCounted<FontObject> {
  public:
    // Fails (kErrInvalidCall, *font null) without a device or when no face can be loaded.
    static Result Create(Device* device, const text::FontRequest& request, FontObject** font);

    // As GDI's DrawText (platform/text/draw.h) onto the back buffer in colour argb; with
    // kDtNoClip a rectangle whose right or bottom lies before its left or top still draws from
    // its top left. Nothing is drawn while the device is lost. Returns the text's height.
    int DrawText(std::string_view utf8, const Rect& rect, std::uint32_t format, std::uint32_t argb);
    const text::Font& Font() const { return font_; }

  private:
    friend class RefCounted<FontObject>;
    FontObject(Device* device, text::Font font);
    ~FontObject();
    Device* device_;
    text::Font font_;
};

}  // namespace platform::gfx
