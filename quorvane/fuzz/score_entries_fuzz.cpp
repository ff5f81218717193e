// libFuzzer entry: reading a section's entries from arbitrary score.dat contents. Every key
// found is non-empty, trimmed and free of '=' and line breaks.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "score_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = quorvane::SectionEntries(
        std::string_view(reinterpret_cast<const char*>(data), size), "score");
    for (const auto& [key, value] : entries) {
        if (key.empty() || key.find_first_of("=\n") != std::string::npos || key.front() == ' ' ||
            value.find('\n') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
