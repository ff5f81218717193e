#include <fstream>

#include "platform/fs.h"
#include "ranking_table.h"

namespace tirowan {

void RankingTable::Load(const char* path) {
    Clear();
    std::ifstream in(platform::GamePath(path), std::ios::binary);
    if (!in) {
        return;
    }
    entries_ = ReadRankingEntries(in);
}

bool RankingTable::Save(const char* path) const {
    return platform::ReplaceFileAtomically(path, FormatRankingEntries(entries_));
}

}  // namespace tirowan
