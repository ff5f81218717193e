// libFuzzer entry: the private-profile lookup on arbitrary file contents. Input: section, NUL,
// key, NUL, file contents. A found value is trimmed and holds no line break, and the profile
// parsed once finds what the one-pass lookup finds.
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
    const bool found = platform::FindProfileValue(contents, section, key, &value);
    if (found && (value.find_first_of("\r\n") != std::string::npos ||
                  (!value.empty() && (value.front() == ' ' || value.back() == ' ')))) {
        std::abort();
    }
    // No value holds a line break: "\n" stands for none.
    const std::string parsed = platform::ProfileFile(contents).Text(section, key, "\n", SIZE_MAX);
    if (parsed != (found ? value : "\n")) {
        std::abort();
    }
    return 0;
}
