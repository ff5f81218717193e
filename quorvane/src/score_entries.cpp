/*
 * Scans .ini text line by line and collects the key/value pairs under every section header whose
 * name matches section, ignoring case. Spaces, tabs and CRs are trimmed from section names, keys
 * and values.
 */
#include "score_entries.h"

#include <algorithm>
#include <cctype>

namespace quorvane {
namespace {

std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Ranges of different lengths compare unequal before any character is lowered.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

ProfileEntries SectionEntries(std::string_view contents, std::string_view section) {
    ProfileEntries entries;
    bool inside = false;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = Trimmed(contents.substr(0, end));
        // With no line feed left, the whole rest is consumed, so the loop ends after this line.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            // A '[' line without ']' counts as leaving the section, so the lines under it are
            // ignored until the next matching header.
            inside = close != std::string_view::npos &&
                     SameName(Trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inside || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (!key.empty()) {
            entries.emplace_back(key, Trimmed(line.substr(equals + 1)));
        }
    }
    return entries;
}

}  // namespace quorvane
