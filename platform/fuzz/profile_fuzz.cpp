// libFuzzer entry: the private-profile lookup on arbitrary file contents. Input: section, NUL,
// key, NUL, file contents. A found value is trimmed and holds no line break.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::size_t second =
        first == std::string_view::npos ? first : input.find('\0', first + 1);
    const std::string_view section = input.substr(0, first == std::string_view::npos ? 0 : first);
    const std::string_view key =
        second == std::string_view::npos ? "LOG" : input.substr(first + 1, second - first - 1);
    const std::string_view contents =
        second == std::string_view::npos ? input : input.substr(second + 1);
    std::string value;
    if (platform::FindProfileValue(contents, section, key, &value)) {
        if (value.find_first_of("\r\n") != std::string::npos ||
            (!value.empty() && (value.front() == ' ' || value.back() == ' '))) {
            std::abort();
        }
    }
    return 0;
}
