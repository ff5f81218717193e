#pragma once
// Line-level parsing of private-profile files, shared by the reader and the writer.
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::profile {

struct Line {
    std::size_t begin = 0;     // offset of the first byte
    std::size_t text_end = 0;  // offset where the line's text ends (before LF, CR LF or CR)
    std::size_t end = 0;       // offset after the line break
};

std::vector<Line> SplitLines(std::string_view contents);
std::string_view Trim(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

// "[name]" (spaces allowed around it): the trimmed name; false for any other line.
bool SectionName(std::string_view line, std::string_view* name);
// "key = value": trimmed key and value; false for lines without '=' or with an empty key.
bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value);

// Index range [first, last) of the lines inside the first section called name (the lines after
// its header up to the next header); false when there is none. header is the header's index.
bool FindSection(std::string_view contents, const std::vector<Line>& lines, std::string_view name,
                 std::size_t* header, std::size_t* last);

}  // namespace platform::profile
