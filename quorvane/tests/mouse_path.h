#pragma once
// A recorded mouse path: the relative motion the player gave in every Play frame of a stage.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::testing {

// The cursor's offset from the window centre (320, 240) when a Play frame reads it.
struct MouseStep {
    int dx = 0;
    int dy = 0;
    bool operator==(const MouseStep&) const = default;
};
using MousePath = std::vector<MouseStep>;

// Offsets stay inside the 640 x 480 client area.
inline constexpr int kMaxStepOffset = 239;

// Lines "count dx dy": count Play frames (1 to 100000) of the same motion; blank lines and
// lines starting with '#' are skipped. nullopt for anything else, or beyond 100000 frames.
std::optional<MousePath> ParseMousePath(std::string_view text);
std::string FormatMousePath(const MousePath& path);

}  // namespace quorvane::testing
