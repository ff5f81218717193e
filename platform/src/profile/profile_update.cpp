#include "profile/profile_update.h"

#include <unordered_map>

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

bool ReadsBackAsWritten(std::string_view section, std::string_view key, std::string_view value) {
    return ReadsBack(Trim(section), Trim(key), Trim(value));
}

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

std::string UpdateProfileMany(std::string_view contents, std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    section = Trim(section);
    // The entries to write, in order of first appearance; a key given again takes the later
    // spelling and value, as a second write replaces the first one's line.
    std::vector<std::string> lines;
    std::vector<bool> placed;
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& [raw_key, raw_value] : entries) {
        const std::string_view key = Trim(raw_key);
        const std::string_view value = Trim(raw_value);
        if (!ReadsBack(section, key, value)) {
            continue;
        }
        const auto [at, added] = index.emplace(Lowered(key), lines.size());
        std::string line = std::string(key) + "=" + std::string(value);
        if (added) {
            lines.push_back(std::move(line));
            placed.push_back(false);
        } else {
            lines[at->second] = std::move(line);
        }
    }
    if (lines.empty()) {
        return std::string(contents);
    }
    // One pass over the first section of that name: each key's first line is replaced.
    std::string out;
    out.reserve(contents.size());
    bool found = false;
    Line tail;  // the section's last non-blank line
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < contents.size();) {
        const Line line = LineAt(contents, pos);
        pos = line.end;
        const std::string_view text = contents.substr(line.begin, line.text_end - line.begin);
        std::string_view name;
        if (SectionName(text, &name)) {
            if (found) {
                break;
            }
            found = EqualNoCase(name, section);
            tail = line;
            continue;
        }
        if (!found) {
            continue;
        }
        std::string_view key;
        std::string_view value;
        if (KeyValue(text, &key, &value)) {
            const auto at = index.find(Lowered(key));
            if (at != index.end() && !placed[at->second]) {
                placed[at->second] = true;
                out.append(contents.substr(copied, line.begin - copied));
                out += lines[at->second];
                copied = line.text_end;
            }
        }
        if (!Trim(text).empty()) {
            tail = line;
        }
    }
    const std::string eol(LineEnding(contents));
    std::string added;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!placed[i]) {
            added += lines[i] + eol;
        }
    }
    if (!found) {
        out.append(contents.substr(copied));
        if (!out.empty() && out.back() != '\n') {
            out += eol;
        }
        return out + "[" + std::string(section) + "]" + eol + added;
    }
    // Replacements all lie before the tail's end, so what was copied stops there.
    out.append(contents.substr(copied, tail.end - copied));
    if (!added.empty() && tail.end == tail.text_end) {
        out += eol;
    }
    out += added;
    out.append(contents.substr(tail.end));
    return out;
}

}  // namespace platform::profile
