/*
 * Splits profile text into lines and parses them. LineAt finds each line and its break; Trim,
 * Lower and EqualNoCase compare names with ASCII case folding; SectionName and KeyValue classify a
 * line. FindKey walks the lines once to locate a key in the first section of a given name.
 */
#include "profile/profile_lines.h"

namespace platform::profile {
namespace {

// Only space and tab, since LineAt already cuts off line breaks.
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// ASCII letters only; other bytes, UTF-8 included, compare exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view LineText(std::string_view contents, const Line& line) {
    return contents.substr(line.begin, line.text_end - line.begin);
}

}  // namespace

Line LineAt(std::string_view contents, std::size_t pos) {
    Line line;
    line.begin = pos;
    const std::size_t brk = contents.find_first_of("\r\n", pos);
    if (brk == std::string_view::npos) {
        line.text_end = line.end = contents.size();
    } else {
        // LF, CR LF, or a CR of its own
        line.text_end = brk;
        // Example: "a\r\nb" at 0 gives text_end 1 and end 3; "a\rb" gives end 2.
        const bool crlf =
            contents[brk] == '\r' && brk + 1 < contents.size() && contents[brk + 1] == '\n';
        line.end = brk + (crlf ? 2 : 1);
    }
    return line;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Lower(c);
    }
    return out;
}

bool SectionName(std::string_view line, std::string_view* name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    // Anything after the first ']' is ignored: "[a] x" names a.
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    *name = Trim(line.substr(1, close - 1));
    return true;
}

bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value) {
    // The first '=' splits, so "a=b=c" gives key a and value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    return !key->empty();
}

KeyPlace FindKey(std::string_view contents, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    KeyPlace place;
    for (std::size_t pos = 0; pos < contents.size();) {
        const Line line = LineAt(contents, pos);
        pos = line.end;
        const std::string_view text = LineText(contents, line);
        std::string_view name;
        if (SectionName(text, &name)) {
            // Stopping at the first header after a match means a later section with the same name
            // is never searched.
            if (place.section_found) {
                break;  // the section ends at the next header
            }
            if (EqualNoCase(name, section)) {
                place.section_found = true;
                place.line = line;
            }
            continue;
        }
        if (!place.section_found) {
            continue;
        }
        std::string_view found_key;
        std::string_view found_value;
        if (KeyValue(text, &found_key, &found_value) && EqualNoCase(found_key, key)) {
            place.key_found = true;
            place.line = line;
            place.value = found_value;
            break;
        }
        // Blank lines do not move place.line, so a new key goes after the last entry, before any
        // trailing blank lines.
        if (!Trim(text).empty()) {
            place.line = line;
        }
    }
    return place;
}

}  // namespace platform::profile
