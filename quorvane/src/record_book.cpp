/*
 * Loads and saves the best times in save.dat and the ranking in ranking.dat. Load returns -1 when
 * save.dat could not be read, leaving default best times. Save folds a run into the best times,
 * writes both files, and sets place_ only when the ranking was written.
 */
#include "record_book.h"

#include <optional>
#include <string>

#include "platform/fs.h"
#include "platform/message_box.h"

namespace quorvane {

namespace {

constexpr const char* kBestTimesFile = "save.dat";
constexpr const char* kRankingFile = "ranking.dat";

// A record file that is there but cannot be read is taken as missing (the reader says it).
std::optional<std::string> ReadRecords(const char* path, platform::FileRead::Outcome* status) {
    std::string contents;
    *status = platform::ReadRecordFile(path, &contents).outcome;
    if (*status != platform::FileRead::kRead) {
        return std::nullopt;
    }
    return contents;
}

void ShowSaveFailed(platform::WindowHandle owner) {
    platform::MessageBox(owner, "エラー", "セーブに失敗しました", platform::kMbOk);
}

}  // namespace

int RecordBook::Load() {
    platform::FileRead::Outcome result = platform::FileRead::kMissing;
    const std::optional<std::string> best = ReadRecords(kBestTimesFile, &result);
    best_ = best ? ParseBestTimes(*best) : BestTimes();
    ranking_.clear();
    // result is overwritten here, so the check below sees the ranking file's outcome, not
    // save.dat's.
    if (const std::optional<std::string> ranking = ReadRecords(kRankingFile, &result)) {
        ranking_ = ParseRanking(*ranking);
    } else if (best && result == platform::FileRead::kMissing &&
               platform::ReplaceRecordFile(kRankingFile, "9999")) {
        // Only a missing ranking is created: one that is there but unreadable is left alone.
        ranking_.push_back(kNoRecord);
    }
    return best ? 0 : -1;
}

int RecordBook::Save(const std::array<float, kStageCount>& run_stages, float run_total,
                     int cleared_stages, platform::WindowHandle owner) {
    // Only stages the run cleared can lower a stage best; the splits are replaced as a whole, and
    // only when the total improves.
    for (int i = 0; i < kStageCount && i < cleared_stages; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (run_stages[at] < best_.best_stages[at]) {
            best_.best_stages[at] = run_stages[at];
        }
    }
    if (run_total < best_.best_total) {
        best_.splits = run_stages;
        best_.best_total = run_total;
    }
    if (!platform::ReplaceRecordFile(kBestTimesFile, FormatBestTimes(best_))) {
        ShowSaveFailed(owner);
    }
    SortRanking(&ranking_);
    int place = 0;
    const std::string ranking = FormatRankingWith(ranking_, run_total, &place);
    // On a failed ranking write, place_ keeps its previous value and Save still returns 0.
    if (!platform::ReplaceRecordFile(kRankingFile, ranking)) {
        ShowSaveFailed(owner);
        return 0;
    }
    place_ = place;
    return 0;
}

}  // namespace quorvane
