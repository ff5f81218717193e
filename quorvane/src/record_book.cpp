#include "record_book.h"

#include <optional>
#include <string>

#include "platform/fs.h"
#include "platform/message_box.h"

namespace quorvane {

namespace {

constexpr const char* kBestTimesFile = "save.dat";
constexpr const char* kRankingFile = "ranking.dat";

// A file over the record bound reads as missing.
std::optional<std::string> ReadWhole(const char* path) {
    std::string contents;
    if (platform::ReadRecordFile(path, &contents) != platform::RecordRead::kRead) {
        return std::nullopt;
    }
    return contents;
}

void ShowSaveFailed(platform::WindowHandle owner) {
    platform::MessageBox(owner, "エラー", "セーブに失敗しました", platform::kMbOk);
}

}  // namespace

int RecordBook::Load() {
    const std::optional<std::string> best = ReadWhole(kBestTimesFile);
    best_ = best ? ParseBestTimes(*best) : BestTimes();
    ranking_.clear();
    if (const std::optional<std::string> ranking = ReadWhole(kRankingFile)) {
        ranking_ = ParseRanking(*ranking);
    } else if (best && platform::ReplaceRecordFile(kRankingFile, "9999")) {
        ranking_.push_back(kNoRecord);
    }
    return best ? 0 : -1;
}

int RecordBook::Save(const std::array<float, kStageCount>& run_stages, float run_total,
                     int cleared_stages, platform::WindowHandle owner) {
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
    if (!platform::ReplaceRecordFile(kRankingFile, ranking)) {
        ShowSaveFailed(owner);
        return 0;
    }
    place_ = place;
    return 0;
}

}  // namespace quorvane
