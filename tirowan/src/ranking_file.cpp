/*
 * Reads and writes the ranking as text lines of name, comma and score. ReadRankingEntries splits
 * the stream into bounded lines and keeps up to kRankingMaxEntries that ParseRankingLine accepts,
 * using ParseScore for the number. FormatRankingEntries writes the same format back.
 */
#include "ranking_file.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace tirowan {
namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi-like reading of [begin, end), with the 32-bit range checked instead of overflowing.
bool ParseScore(const char* p, const char* end, std::int32_t& out) {
    while (p < end && IsCSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    // Checking each digit against the limit keeps value within int64. It also lets -2147483648
    // through while 2147483648 fails.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) {
            return false;
        }
    }
    // No digits gives 0 and success, as atoi would, so a line ACE, with nothing after the comma
    // scores 0.
    out = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

}  // namespace

void SetRankingName(RankingEntry& entry, const char* name) {
    // Zeroing first pads the name with zeros, and a null name leaves it empty.
    std::memset(entry.name, 0, sizeof entry.name);
    if (name != nullptr) {
        std::strncpy(entry.name, name, kRankingNameMax);
    }
}

bool ParseRankingLine(const std::string& line, RankingEntry& out) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    // The score ends at a second comma or at the end of the line, so ACE,1200,x gives ACE and
    // 1200.
    const std::size_t next = line.find(',', comma + 1);
    const char* score_begin = line.data() + comma + 1;
    const char* score_end = line.data() + (next == std::string::npos ? line.size() : next);
    RankingEntry entry;
    if (!ParseScore(score_begin, score_end, entry.score)) {
        return false;
    }
    // A longer name is cut to kRankingNameMax characters, and an empty name is kept.
    const std::size_t name_length = comma < kRankingNameMax ? comma : kRankingNameMax;
    std::memcpy(entry.name, line.data(), name_length);
    entry.name[name_length] = '\0';
    out = entry;
    return true;
}

std::vector<RankingEntry> ReadRankingEntries(std::istream& in) {
    std::vector<RankingEntry> entries;
    std::string line;
    bool at_end = false;
    // Stops after kRankingMaxEntries accepted lines; rejected lines, such as blank ones, don't
    // count toward that limit.
    while (!at_end && entries.size() < static_cast<std::size_t>(kRankingMaxEntries)) {
        line.clear();
        for (;;) {
            const int c = in.get();
            if (c == std::char_traits<char>::eof()) {
                at_end = true;
                break;
            }
            if (c == '\n') {
                break;
            }
            // Characters past kRankingLineMax are dropped up to the newline, so an overlong line
            // is cut short rather than split.
            if (line.size() < static_cast<std::size_t>(kRankingLineMax)) {
                line.push_back(static_cast<char>(c));
            }
        }
        // Drops the carriage return of CRLF files.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        RankingEntry entry;
        if (ParseRankingLine(line, entry)) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::string FormatRankingEntries(const std::vector<RankingEntry>& entries) {
    std::string text;
    char line[64];
    for (const RankingEntry& entry : entries) {
        // The name field is always terminated, so %.15s only documents the bound.
        const int n = std::snprintf(line, sizeof line, "%.15s,%d\n", entry.name,
                                    static_cast<int>(entry.score));
        // A line is at most 15 + 1 + 11 + 1 characters, well within 64, so n is exactly what
        // snprintf wrote.
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace tirowan
