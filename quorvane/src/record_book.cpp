#include "record_book.h"

#include <optional>
#include <string>

#include "platform/fs.h"
#include "platform/load_report.h"
#include "platform/message_box.h"
#include "whole_file.h"

namespace quorvane {

namespace {

constexpr const char* kBestTimesFile = "save.dat";
constexpr const char* kRankingFile = "ranking.dat";

// A record file that is there but cannot be read is taken as missing, and said on stderr.
std::optional<std::string> ReadRecords(const char* path, platform::image::LoadFailure* why) {
    std::optional<std::string> text = ReadWholeFile(path, why);
    if (!text && *why != platform::image::LoadFailure::Missing) {
        platform::ReportLoadFailure("records", path, platform::image::Describe(*why));
    }
    return text;
}

void ShowSaveFailed(platform::WindowHandle owner) {
    platform::MessageBox(owner, "エラー", "セーブに失敗しました", platform::kMbOk);
}

}  // namespace

int RecordBook::Load() {
    platform::image::LoadFailure why = platform::image::LoadFailure::None;
    const std::optional<std::string> best = ReadRecords(kBestTimesFile, &why);
    best_ = best ? ParseBestTimes(*best) : BestTimes();
    ranking_.clear();
    if (const std::optional<std::string> ranking = ReadRecords(kRankingFile, &why)) {
        ranking_ = ParseRanking(*ranking);
    } else if (best && why == platform::image::LoadFailure::Missing &&
               platform::ReplaceFileAtomically(kRankingFile, "9999")) {
        // Only a missing ranking is created: one that is there but unreadable is left alone.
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
    if (!platform::ReplaceFileAtomically(kBestTimesFile, FormatBestTimes(best_))) {
        ShowSaveFailed(owner);
    }
    SortRanking(&ranking_);
    int place = 0;
    const std::string ranking = FormatRankingWith(ranking_, run_total, &place);
    if (!platform::ReplaceFileAtomically(kRankingFile, ranking)) {
        ShowSaveFailed(owner);
        return 0;
    }
    place_ = place;
    return 0;
}

}  // namespace quorvane
