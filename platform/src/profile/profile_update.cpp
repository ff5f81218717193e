#include "profile/profile_update.h"

#include "profile/profile_lines.h"

namespace platform::profile {
namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether "key=value" in the section reads back as that key and value: one line, the key up to
// the first '=', and no line that reads as a section header instead.
bool ReadsBack(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || key.find('=') != std::string_view::npos ||
        section.find(']') != std::string_view::npos) {
        return false;
    }
    const bool header = key.front() == '[' && (key.find(']') != std::string_view::npos ||
                                               value.find(']') != std::string_view::npos);
    return !header;
}

// The line ending new lines get: that of the file's first line, CR LF when it has none.
std::string_view LineEnding(std::string_view contents) {
    const std::size_t lf = contents.find('\n');
    if (lf == std::string_view::npos || (lf > 0 && contents[lf - 1] == '\r')) {
        return "\r\n";
    }
    return "\n";
}

}  // namespace

bool UpdateProfile(std::string_view contents, std::string_view section, std::string_view key,
                   std::string_view value, std::string* out) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    if (!ReadsBack(section, key, value)) {
        return false;
    }
    const std::string eol(LineEnding(contents));
    const std::string entry = std::string(key) + "=" + std::string(value);
    const KeyPlace place = FindKey(contents, section, key);
    std::string updated(contents);
    if (!place.section_found) {
        if (!updated.empty() && updated.back() != '\n') {
            updated += eol;
        }
        updated += "[" + std::string(section) + "]" + eol + entry + eol;
    } else if (place.key_found) {
        updated.replace(place.line.begin, place.line.text_end - place.line.begin, entry);
    } else {
        // After the section's last entry, which may be the file's last line without a break.
        const bool broken = place.line.end > place.line.text_end;
        updated.insert(place.line.end, (broken ? std::string() : eol) + entry + eol);
    }
    *out = std::move(updated);
    return true;
}

}  // namespace platform::profile
