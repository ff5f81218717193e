#pragma once
// UTF-8 decoding for the text service.
#include <string_view>

namespace platform::text::detail {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at text[pos] and advances pos; malformed or overlong sequences,
// surrogates and values above U+10FFFF yield U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace platform::text::detail
