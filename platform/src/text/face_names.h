#pragma once
// Which installed families stand in for a face name the games ask for.
#include <string>
#include <string_view>
#include <vector>

namespace platform::text::detail {

struct FaceMapping {
    std::vector<std::string> families;  // fontconfig families, best first
    bool monospaced = false;            // full-width = em, half-width = em / 2
    bool known = false;                 // false: a name we have no stand-in for
};

// Name as compared: full-width ASCII folded to ASCII, spaces (also U+3000) removed, lower case.
std::string NormalizeFaceName(std::string_view name);

// Stand-ins for Windows face names ("ＭＳ Ｐゴシック", "MS Gothic", "System" ...). Unknown
// names get known = false and the default proportional Gothic.
FaceMapping MapFaceName(std::string_view name);

// Families tried when nothing asked for can be loaded.
const std::vector<std::string>& FallbackFamilies();

}  // namespace platform::text::detail
