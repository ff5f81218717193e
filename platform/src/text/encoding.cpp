/*
 * Converts UTF-8 text to CP932 and finds how many bytes of CP932 text fit a limit without
 * splitting a two-byte character. Utf8ToCp932 decodes one character at a time. It copies ASCII as
 * it is and hands each other character, as its own UTF-8 bytes, to a Converter that wraps an iconv
 * descriptor. Characters that cannot be decoded or converted become '?'.
 */
#include "platform/text/encoding.h"

#include <iconv.h>

#include "text/utf8.h"

namespace platform::text {
namespace {

// A byte in these ranges starts a two-byte CP932 character.
bool IsCp932Lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One iconv descriptor per conversion call; conversions are rare (log lines).
class Converter {
  public:
    // iconv_open returns (iconv_t)-1 on failure. Append then always fails, and every non-ASCII
    // character becomes '?'.
    Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the conversion of one whole UTF-8 character; false when CP932 has no such character.
    bool Append(std::string_view character, std::string* out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            return false;
        }
        char buffer[16];
        char* in = const_cast<char*>(character.data());
        std::size_t in_left = character.size();
        char* dst = buffer;
        std::size_t out_left = sizeof buffer;
        // Resetting the conversion state before each character keeps one character's result
        // independent of the one before.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A conversion that leaves any input unconsumed counts as a failure, and nothing is
        // appended.
        if (iconv(cd_, &in, &in_left, &dst, &out_left) == static_cast<std::size_t>(-1) ||
            in_left != 0) {
            return false;
        }
        out->append(buffer, static_cast<std::size_t>(dst - buffer));
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
    Converter converter;
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t c = detail::DecodeUtf8(utf8, pos);
        // ASCII goes straight through without calling iconv.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c == detail::kReplacement ||
                   !converter.Append(utf8.substr(start, pos - start), &out)) {
            out.push_back('?');
        }
    }
    return out;
}

std::size_t Cp932Prefix(std::string_view cp932, std::size_t max_bytes) {
    std::size_t pos = 0;
    while (pos < cp932.size()) {
        const std::size_t width =
            IsCp932Lead(static_cast<unsigned char>(cp932[pos])) && pos + 1 < cp932.size() ? 2 : 1;
        // The walk stops before a character that would cross the limit. For "a" followed by a
        // two-byte character with max_bytes 2, the result is 1.
        if (pos + width > max_bytes) {
            break;
        }
        pos += width;
    }
    return pos;
}

}  // namespace platform::text
