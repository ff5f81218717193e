#pragma once
// The key=value entries of one section of an .ini file's contents, in file order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// Names compared without case; spaces around keys and values trimmed; lines without '=' and
// empty keys skipped. Every section of that name counts.
ProfileEntries SectionEntries(std::string_view contents, std::string_view section);

}  // namespace quorvane
