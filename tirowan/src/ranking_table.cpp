/*
 * The in-memory ranking table is a vector of entries. Get checks its bounds, and Add appends an
 * entry and then stable-sorts by descending score.
 */
#include "ranking_table.h"

#include <algorithm>

namespace tirowan {

RankingEntry RankingTable::Get(int i) const {
    if (i < 0 || i >= GetCount()) {
        return RankingEntry{};
    }
    return entries_[static_cast<std::size_t>(i)];
}

void RankingTable::Add(const RankingEntry& entry) {
    entries_.push_back(entry);
    // Index 15 is the last byte of name, so this keeps every stored name zero-terminated whatever
    // the caller passed.
    entries_.back().name[kRankingNameMax] = '\0';
    std::stable_sort(
        entries_.begin(), entries_.end(),
        [](const RankingEntry& a, const RankingEntry& b) { return a.score > b.score; });
}

void RankingTable::Clear() {
    entries_.clear();
}

int RankingTable::GetCount() const {
    return static_cast<int>(entries_.size());
}

}  // namespace tirowan
