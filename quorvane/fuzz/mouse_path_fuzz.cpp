// libFuzzer entry: the mouse-path reader on arbitrary bytes. A path it accepts stays within its
// frame and offset limits, and writing it and reading it again gives the same path.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mouse_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::testing;
    const auto path = ParseMousePath(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!path) {
        return 0;
    }
    bool ok = path->size() <= 100000;
    for (const MouseStep& step : *path) {
        ok = ok && std::abs(step.dx) <= kMaxStepOffset && std::abs(step.dy) <= kMaxStepOffset;
    }
    const auto again = ParseMousePath(FormatMousePath(*path));
    ok = ok && again && *again == *path;
    if (!ok) {
        std::abort();
    }
    return 0;
}
