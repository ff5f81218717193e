#pragma once
// Fonts of the text service: faces asked for by their Windows names and resolved to installed
// faces (FreeType glyphs, fontconfig lookup). A Font is a cheap, copyable, thread-safe handle;
// equal requests share one cached face and glyph cache.
#include <memory>
#include <string>
#include <string_view>

namespace platform::text {

// Windows face names the games ask for (UTF-8).
inline constexpr std::string_view kFaceMsPGothic = "ＭＳ Ｐゴシック";
inline constexpr std::string_view kFaceMsPGothicWide = "ＭＳ　Ｐゴシック";  // U+3000 spacing
inline constexpr std::string_view kFaceMsGothic = "ＭＳ ゴシック";          // monospaced
inline constexpr std::string_view kFaceMsPMincho = "ＭＳ Ｐ明朝";
inline constexpr std::string_view kFaceMsMincho = "ＭＳ 明朝";  // monospaced
inline constexpr std::string_view kFaceSystem = "System";       // the stock system font

inline constexpr int kWeightNormal = 400;
inline constexpr int kWeightBold = 700;

// A font as GDI's font creation takes it. The character set is not needed: texts are UTF-8.
struct FontRequest {
    std::string face;  // Windows or fontconfig family name; empty = kFaceSystem
    // <0: character (em) height in pixels; >0: cell height (ascent + descent); 0: default (16).
    int height = 0;
    int width = 0;   // average character width in pixels; 0 keeps the face's proportions
    int weight = 0;  // 0 = normal; 600 and more draw bold
    bool italic = false;
};

// Point size at 96 dots per inch as a GDI height (negative: character height).
constexpr int HeightFromPoints(int points) {
    return -((points * 96 + 36) / 72);
}

// Pixel metrics in the sense of GDI's text metrics.
struct FontMetrics {
    int height = 0;  // cell height = ascent + descent; also the line advance
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;  // height minus the character (em) height
    int external_leading = 0;
    int average_char_width = 0;
    int max_char_width = 0;
    bool fixed_pitch = false;  // full-width characters advance by em, half-width by em / 2
};

namespace detail {
class SizedFont;
}

class Font {
  public:
    Font() = default;  // no face: draws nothing, measures zero

    // Never fails hard: an unknown face name falls back to an installed Japanese face (one line
    // on stderr per name). Returns an invalid Font only when no face at all can be loaded.
    static Font Open(const FontRequest& request);

    bool IsValid() const { return impl_ != nullptr; }
    const FontMetrics& Metrics() const;
    std::string_view FamilyName() const;  // family actually used, e.g. "IPAPGothic"
    std::string_view FilePath() const;    // font file of that family

    // Pen advance of one character in pixels (0 for an invalid font).
    int Advance(char32_t ch) const;

    const detail::SizedFont* Impl() const { return impl_.get(); }

  private:
    explicit Font(std::shared_ptr<detail::SizedFont> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<detail::SizedFont> impl_;
};

}  // namespace platform::text
