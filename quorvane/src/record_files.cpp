/*
 * Reads and writes the text of save.dat and ranking.dat. Input is split into lines, and each line
 * is read as its leading number with '.' as the decimal point. Output is written back as fixed
 * three-decimal lines. ParseBestTimes maps line positions to the splits, the best total and the
 * best stage times, and FormatBestTimes writes them in that same order. ParseRanking, SortRanking
 * and FormatRankingWith read ranking.dat, order it and rewrite it with one new total inserted.
 * RecordValue turns near-zero values into 0 so that a value read back after writing stays the
 * same.
 */
#include "record_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvane {

namespace {

// The lines of a text file; a last line without its line break counts, CR LF reads as LF.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        // When no line feed is left this is npos, so substr takes the whole rest as the last line
        // and the break below ends the loop.
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A line's value as a record: what would be written as 0.000 reads as 0, so a value read from a
// file always reads back the same after it is written again.
float RecordValue(std::string_view line) {
    const float v = static_cast<float>(ReadRecordNumber(line));
    // 0.0005 is half of the last written digit: 0.0004 is written as 0.000, so it is read as
    // exactly 0 here as well.
    return std::fabs(v) < 0.0005f ? 0.0f : v;
}

}  // namespace

double ReadRecordNumber(std::string_view line) {
    std::size_t at = 0;
    // from_chars neither skips blanks nor accepts a leading '+', so both are consumed here to
    // match atof.
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at < line.size() && line[at] == '+') {
        ++at;
    }
    double value = 0.0;
    const char* first = line.data() + at;
    const auto result = std::from_chars(first, line.data() + line.size(), value);
    // A line that starts with no number gives invalid_argument and so returns 0.
    return result.ec == std::errc() || result.ec == std::errc::result_out_of_range ? value : 0.0;
}

std::string FormatRecordNumber(float value) {
    // 400 bytes are enough for any float in fixed notation with three decimals, since the largest
    // finite float has 39 integer digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 3);
    std::string text(buffer, result.ptr);
    text += '\n';
    return text;
}

BestTimes ParseBestTimes(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    const auto value = [&](std::size_t index) {
        if (index >= lines.size()) {
            return kNoRecord;
        }
        const float v = RecordValue(lines[index]);
        return v == 0.0f || !std::isfinite(v) ? kNoRecord : v;
    };
    BestTimes times;
    for (std::size_t i = 0; i < kStageCount; ++i) {
        times.splits[i] = value(i);
        times.best_stages[i] = value(kStageCount + 1 + i);
    }
    times.best_total = value(kStageCount);
    return times;
}

std::string FormatBestTimes(const BestTimes& times) {
    std::string text;
    for (float v : times.splits) {
        text += FormatRecordNumber(v);
    }
    text += FormatRecordNumber(times.best_total);
    for (float v : times.best_stages) {
        text += FormatRecordNumber(v);
    }
    return text;
}

std::vector<float> ParseRanking(std::string_view bytes) {
    std::vector<float> ranking;
    for (std::string_view line : SplitLines(bytes)) {
        const float v = RecordValue(line);
        // A line reading 0 ends the list and drops everything after it. Infinities and NaN (NaN is
        // never equal to 0) are skipped instead.
        if (v == 0.0f) {
            break;
        }
        if (std::isfinite(v)) {
            ranking.push_back(v);
        }
    }
    return ranking;
}

void SortRanking(std::vector<float>* ranking) {
    std::stable_sort(ranking->begin(), ranking->end());
}

std::string FormatRankingWith(const std::vector<float>& sorted, float total, int* place) {
    // upper_bound finds the first entry greater than total, so a tie goes after the equal totals
    // already there. For example, {10, 20, 20, 30} with 20 gives place 4.
    const auto after = std::upper_bound(sorted.begin(), sorted.end(), total);
    *place = static_cast<int>(after - sorted.begin()) + 1;
    std::string text;
    for (auto it = sorted.begin(); it != after; ++it) {
        text += FormatRecordNumber(*it);
    }
    text += FormatRecordNumber(total);
    for (auto it = after; it != sorted.end(); ++it) {
        text += FormatRecordNumber(*it);
    }
    return text;
}

}  // namespace quorvane
