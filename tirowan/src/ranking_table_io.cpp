#include <sstream>
#include <string>

#include "platform/fs.h"
#include "platform/load_report.h"
#include "ranking_table.h"

namespace tirowan {

void RankingTable::Load(const char* path) {
    Clear();
    std::string contents;
    const platform::RecordRead result = platform::ReadRecordFile(path, &contents);
    if (result == platform::RecordRead::kUnreadable) {
        // An over-size file is said by the reader.
        platform::ReportLoadFailure("records", path, platform::Describe(result));
    }
    if (result != platform::RecordRead::kRead) {
        return;
    }
    std::istringstream in(std::move(contents));
    entries_ = ReadRankingEntries(in);
}

bool RankingTable::Save(const char* path) const {
    return platform::ReplaceRecordFile(path, FormatRankingEntries(entries_));
}

}  // namespace tirowan
