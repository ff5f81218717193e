/*
 * Connects RankingTable to the platform's record files. Load parses the whole file text through
 * ReadRankingEntries, and Save formats every entry for ReplaceRecordFile.
 */
#include <sstream>
#include <string>

#include "platform/fs.h"
#include "ranking_table.h"

namespace tirowan {

void RankingTable::Load(const char* path) {
    // Clearing first means a failed read leaves an empty table, not the previous contents.
    Clear();
    std::string contents;
    if (!platform::ReadRecordFile(path, &contents).ok()) {
        return;  // missing, or said by the reader
    }
    std::istringstream in(std::move(contents));
    entries_ = ReadRankingEntries(in);
}

bool RankingTable::Save(const char* path) const {
    return platform::ReplaceRecordFile(path, FormatRankingEntries(entries_));
}

}  // namespace tirowan
