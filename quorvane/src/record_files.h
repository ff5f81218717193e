#pragma once
// The two record files as text: save.dat (21 lines: the best run's splits, its total, the best
// time of each stage) and ranking.dat (the totals of all finished runs, fastest first). Numbers
// are read and written with '.' whatever the locale.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

inline constexpr int kStageCount = 10;
inline constexpr float kNoRecord = 9999.0f;

struct BestTimes {
    std::array<float, kStageCount> splits;       // stage times of the best run
    float best_total = kNoRecord;                // that run's total
    std::array<float, kStageCount> best_stages;  // best time ever of each stage
    BestTimes() {
        splits.fill(kNoRecord);
        best_stages.fill(kNoRecord);
    }
};

// One line's number as atof reads it (leading blanks, then the longest number), but always
// with '.'; 0 when the line starts with no number.
double ReadRecordNumber(std::string_view line);
// "%.3f\n" with '.'.
std::string FormatRecordNumber(float value);

// Values that would be written as 0.000 read as 0.
// save.dat: lines read whole; a missing line, 0 or a value that is not finite reads as 9999.
BestTimes ParseBestTimes(std::string_view bytes);
std::string FormatBestTimes(const BestTimes& times);

// ranking.dat: one total per line up to the end or the first line reading 0; lines that are not
// finite numbers are skipped.
std::vector<float> ParseRanking(std::string_view bytes);
// Ascending; equal totals keep their order.
void SortRanking(std::vector<float>* ranking);
// The sorted ranking with total inserted after every entry not greater than it; *place becomes
// the total's 1-based position.
std::string FormatRankingWith(const std::vector<float>& sorted, float total, int* place);

}  // namespace quorvane
