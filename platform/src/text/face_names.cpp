/*
 * Maps a face name a program asks for to an ordered list of font families to try, plus whether
 * those families are treated as monospaced. Names are normalised (spaces dropped, full-width ASCII
 * folded, upper case lowered) and looked up in kEntries, which sorts each known name into one of
 * four kinds. ForKind turns a kind into its family list. Unknown names get the PGothic list with
 * known = false, and FallbackFamilies gives a fixed last-resort list.
 */
#include "text/face_names.h"

#include <array>

#include "text/utf8.h"

namespace platform::text::detail {
namespace {

// Writes one code point as 1 to 4 UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// ForKind marks Gothic and Mincho as monospaced, and PGothic and PMincho as not.
enum class Kind { PGothic, Gothic, PMincho, Mincho };

struct Entry {
    std::string_view normalized;
    Kind kind;
};

// Keys are normalised names (see NormalizeFaceName).
constexpr std::array kEntries{
    Entry{"msゴシック", Kind::Gothic},   Entry{"msgothic", Kind::Gothic},
    Entry{"mspゴシック", Kind::PGothic}, Entry{"mspgothic", Kind::PGothic},
    Entry{"ms明朝", Kind::Mincho},       Entry{"msmincho", Kind::Mincho},
    Entry{"msp明朝", Kind::PMincho},     Entry{"mspmincho", Kind::PMincho},
    Entry{"msuigothic", Kind::PGothic},  Entry{"msuiゴシック", Kind::PGothic},
    Entry{"メイリオ", Kind::PGothic},    Entry{"meiryo", Kind::PGothic},
    Entry{"meiryoui", Kind::PGothic},    Entry{"游ゴシック", Kind::PGothic},
    Entry{"yugothic", Kind::PGothic},    Entry{"yugothicui", Kind::PGothic},
    Entry{"msshelldlg", Kind::PGothic},  Entry{"msshelldlg2", Kind::PGothic},
    Entry{"mssansserif", Kind::PGothic}, Entry{"system", Kind::Gothic},
    Entry{"fixedsys", Kind::Gothic},     Entry{"terminal", Kind::Gothic},
    Entry{"ipapgothic", Kind::PGothic},  Entry{"ipagothic", Kind::Gothic},
    Entry{"ipapmincho", Kind::PMincho},  Entry{"ipamincho", Kind::Mincho},
    Entry{"ipaゴシック", Kind::Gothic},  Entry{"ipapゴシック", Kind::PGothic},
    Entry{"ipa明朝", Kind::Mincho},      Entry{"ipap明朝", Kind::PMincho},
};

// Every mapping returned here has known = true; MapFaceName clears the flag for unknown names.
// PGothic shares the return after the switch.
FaceMapping ForKind(Kind kind) {
    switch (kind) {
        case Kind::Gothic:
            return {
                {"IPAGothic", "Noto Sans Mono CJK JP", "TakaoGothic", "IPAPGothic"}, true, true};
        case Kind::Mincho:
            return {{"IPAMincho", "TakaoMincho", "IPAGothic", "IPAPMincho"}, true, true};
        case Kind::PMincho:
            return {{"IPAPMincho", "TakaoPMincho", "Noto Serif CJK JP", "IPAMincho", "IPAPGothic"},
                    false,
                    true};
        case Kind::PGothic:
            break;
    }
    return {{"IPAPGothic", "TakaoPGothic", "Noto Sans CJK JP", "IPAGothic"}, false, true};
}

}  // namespace

// Works on decoded code points, so multi-byte characters pass through unchanged apart from the
// folding below.
std::string NormalizeFaceName(std::string_view name) {
    std::string out;
    std::size_t pos = 0;
    while (pos < name.size()) {
        char32_t c = DecodeUtf8(name, pos);
        if (c == ' ' || c == 0x3000 || c == '\t') {
            continue;
        }
        if (c >= 0xFF01 && c <= 0xFF5E) {  // full-width ASCII
            // Full-width ASCII sits 0xFEE0 above ASCII. For example, U+FF2D becomes U+004D, which
            // the next step lowers to 'm'.
            c -= 0xFEE0;
        }
        if (c >= 'A' && c <= 'Z') {
            c += 'a' - 'A';
        }
        AppendUtf8(out, c);
    }
    return out;
}

FaceMapping MapFaceName(std::string_view name) {
    // An empty name is looked up as "System".
    const std::string key = NormalizeFaceName(name.empty() ? std::string_view("System") : name);
    // Linear search over the table; the first equal key decides the kind.
    for (const Entry& entry : kEntries) {
        if (entry.normalized == key) {
            return ForKind(entry.kind);
        }
    }
    FaceMapping mapping = ForKind(Kind::PGothic);
    mapping.known = false;
    return mapping;
}

// The list is built once as a function-local static, and callers get a reference to it.
const std::vector<std::string>& FallbackFamilies() {
    static const std::vector<std::string> families{"IPAPGothic", "IPAGothic", "IPAPMincho",
                                                   "IPAMincho"};
    return families;
}

}  // namespace platform::text::detail
