#pragma once
// The writer's work on file contents in memory: WriteProfileText is this plus the file.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::profile {

// contents with key=value set in section, as WriteProfileText describes; names and value are
// trimmed. False (out untouched) when the write is refused because its line would not read back
// as written.
bool UpdateProfile(std::string_view contents, std::string_view section, std::string_view key,
                   std::string_view value, std::string* out);

// Whether UpdateProfile takes key=value in section (names and value trimmed): its line reads
// back as written.
bool ReadsBackAsWritten(std::string_view section, std::string_view key, std::string_view value);

// contents as UpdateProfile called for each entry in order, skipping those it refuses, would
// leave them; one pass over contents.
std::string UpdateProfileMany(std::string_view contents, std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace platform::profile
