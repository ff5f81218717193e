#include "platform/profile.h"

#include <filesystem>
#include <fstream>

#include "platform/fs.h"
#include "profile/profile_lines.h"

namespace platform {
namespace {

using profile::Line;

bool ReadWholeFile(std::string_view path, std::string* contents) {
    std::ifstream in(GamePath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    // read() turns a failing read (a folder, an I/O error) into badbit; iterating over the
    // buffer would let the library's exception out instead.
    contents->clear();
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        contents->append(block, static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

std::string_view LineText(std::string_view contents, const Line& line) {
    return contents.substr(line.begin, line.text_end - line.begin);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The line ending new lines get: that of the file's first line, CR LF when it has none.
std::string_view LineEnding(std::string_view contents) {
    const std::size_t lf = contents.find('\n');
    if (lf == std::string_view::npos || (lf > 0 && contents[lf - 1] == '\r')) {
        return "\r\n";
    }
    return "\n";
}

std::size_t Utf8Boundary(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) {
        return text.size();
    }
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) {
        --limit;
    }
    return limit;
}

std::string Updated(std::string_view contents, std::string_view section, std::string_view key,
                    std::string_view value) {
    const std::string_view eol = LineEnding(contents);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const std::vector<Line> lines = profile::SplitLines(contents);
    std::string out(contents);

    std::size_t header = 0;
    std::size_t last = 0;
    if (!profile::FindSection(contents, lines, section, &header, &last)) {
        if (!out.empty() && out.back() != '\n') {
            out += eol;
        }
        out += "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
        return out;
    }
    std::size_t tail = header;  // the section's last non-blank line
    for (std::size_t i = header + 1; i < last; ++i) {
        std::string_view found_key;
        std::string_view found_value;
        const std::string_view text = LineText(contents, lines[i]);
        if (profile::KeyValue(text, &found_key, &found_value) &&
            profile::EqualNoCase(found_key, key)) {
            out.replace(lines[i].begin, lines[i].text_end - lines[i].begin, entry);
            return out;
        }
        if (!profile::Trim(text).empty()) {
            tail = i;
        }
    }
    const Line& after = lines[tail];
    const bool broken = after.end > after.text_end;
    std::string insert = broken ? std::string() : std::string(eol);
    insert += entry + std::string(eol);
    out.insert(after.end, insert);
    return out;
}

}  // namespace

bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string* value) {
    const std::vector<Line> lines = profile::SplitLines(contents);
    std::size_t header = 0;
    std::size_t last = 0;
    if (!profile::FindSection(contents, lines, profile::Trim(section), &header, &last)) {
        return false;
    }
    const std::string_view wanted = profile::Trim(key);
    for (std::size_t i = header + 1; i < last; ++i) {
        std::string_view found_key;
        std::string_view found_value;
        if (profile::KeyValue(LineText(contents, lines[i]), &found_key, &found_value) &&
            profile::EqualNoCase(found_key, wanted)) {
            value->assign(found_value);
            return true;
        }
    }
    return false;
}

std::int32_t ReadProfileInt(std::string_view section, std::string_view key,
                            std::int32_t default_value, std::string_view path) {
    std::string contents;
    std::string value;
    if (!ReadWholeFile(path, &contents) || !FindProfileValue(contents, section, key, &value) ||
        value.empty()) {
        return default_value;
    }
    std::size_t pos = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        pos = 1;
    }
    std::uint32_t result = 0;
    for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
        result = result * 10u + static_cast<std::uint32_t>(value[pos] - '0');
    }
    if (negative) {
        result = 0u - result;
    }
    return static_cast<std::int32_t>(result);
}

std::string ReadProfileText(std::string_view section, std::string_view key,
                            std::string_view default_value, std::size_t buffer_size,
                            std::string_view path) {
    if (buffer_size == 0) {
        return std::string();
    }
    std::string contents;
    std::string value;
    if (!ReadWholeFile(path, &contents) || !FindProfileValue(contents, section, key, &value)) {
        value.assign(default_value);
    }
    value.resize(Utf8Boundary(value, buffer_size - 1));
    return value;
}

bool WriteProfileText(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view path) {
    section = profile::Trim(section);
    key = profile::Trim(key);
    value = profile::Trim(value);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || key.find('=') != std::string_view::npos ||
        section.find(']') != std::string_view::npos) {
        return false;
    }
    std::string contents;
    if (!ReadWholeFile(path, &contents)) {
        std::error_code error;
        if (std::filesystem::exists(GamePath(path), error) || error) {
            return false;  // there but unreadable: never replace it with a new file
        }
        contents.clear();
    }
    return ReplaceFileAtomically(path, Updated(contents, section, key, value));
}

}  // namespace platform
