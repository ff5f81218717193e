// libFuzzer entry: UTF-8 decoding and the text layout behind DrawText, TextOut, MeasureText and
// CalcTextRect, on arbitrary bytes with format flags, rectangle and font size from the input.
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "platform/text/draw.h"
#include "text/utf8.h"

namespace {

namespace text = platform::text;

// The decoder always moves on by one to four bytes and yields a Unicode scalar value.
void CheckDecoding(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t before = pos;
        const char32_t ch = text::detail::DecodeUtf8(bytes, pos);
        if (pos <= before || pos - before > 4 || pos > bytes.size() || ch > 0x10FFFF ||
            (ch >= 0xD800 && ch <= 0xDFFF)) {
            std::abort();
        }
    }
}

const text::Font& FontOfSize(std::uint8_t choice) {
    static const text::Font fonts[] = {text::Font::Open({std::string(text::kFaceMsGothic), -12}),
                                       text::Font::Open({std::string(text::kFaceMsPGothic), 16}),
                                       text::Font::Open({"", 0, 0, text::kWeightBold, true})};
    return fonts[choice % std::size(fonts)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::fuzz::FuzzInput in(data, size);
    const text::Font& font = FontOfSize(in.Byte());
    const std::uint32_t format = (in.Byte() | (in.Byte() << 8)) & 0xFFFFu;
    const int left = static_cast<std::int8_t>(in.Byte());
    const int top = static_cast<std::int8_t>(in.Byte());
    const text::Rect rect{left, top, left + in.Byte(), top + in.Byte()};
    const std::string_view utf8 = in.Rest();
    CheckDecoding(utf8);

    static std::vector<std::uint32_t> pixels(96 * 64);
    const text::Surface surface{pixels.data(), 96, 64, 96, (format & 1) != 0};
    const int height = text::DrawText(surface, font, utf8, rect, format, 0xFFFFFFFFu);
    const text::Rect measured = text::CalcTextRect(font, utf8, rect, format);
    // Centred or bottom-aligned lines may start above the rectangle; others never do.
    const bool aligned_up = (format & (text::kDtVCenter | text::kDtBottom)) != 0;
    if ((height < 0 && !aligned_up) || measured.right < measured.left ||
        measured.bottom < measured.top) {
        std::abort();
    }
    text::TextOut(surface, font, utf8, left, top, 0xFF00FF00u);
    const text::Size extent = text::MeasureText(font, utf8);
    if (extent.width < 0 || extent.height < 0) {
        std::abort();
    }
    return 0;
}
