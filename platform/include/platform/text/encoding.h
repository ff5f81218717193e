#pragma once
// Text encodings for files whose bytes are fixed by their format; the code itself is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// UTF-8 to CP932 (Shift-JIS with the Windows extensions). A character CP932 cannot hold, and a
// malformed byte, becomes '?'.
std::string Utf8ToCp932(std::string_view utf8);

// The longest start of cp932 of at most max_bytes bytes that ends on a character boundary
// (a lead byte is never left without its trail byte).
std::size_t Cp932Prefix(std::string_view cp932, std::size_t max_bytes);

}  // namespace platform::text
