#pragma once
// Line-level parsing of private-profile files, shared by the reader and the writer. Every lookup
// is one pass over the lines, up to the end of the section it needs.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::profile {

struct Line {
    std::size_t begin = 0;     // offset of the first byte
    std::size_t text_end = 0;  // offset where the line's text ends (before LF, CR LF or CR)
    std::size_t end = 0;       // offset after the line break
};

// The line starting at pos (< contents.size()).
Line LineAt(std::string_view contents, std::size_t pos);
std::string_view Trim(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
// ASCII letters in lower case, as names are compared.
std::string Lowered(std::string_view text);

// "[name]" (spaces allowed around it): the trimmed name; false for any other line.
bool SectionName(std::string_view line, std::string_view* name);
// "key = value": trimmed key and value; false for lines without '=' or with an empty key.
bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value);

// Where a key is, or would go, in the first section called section (names trimmed).
struct KeyPlace {
    bool section_found = false;
    bool key_found = false;
    // key_found: the key's first line in the section; otherwise, when the section is found, its
    // last non-blank line (its header when it has none).
    Line line;
    std::string_view value;  // key_found: the trimmed value
};
KeyPlace FindKey(std::string_view contents, std::string_view section, std::string_view key);

}  // namespace platform::profile
