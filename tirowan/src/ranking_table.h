#pragma once
// The ranking table: every entry of data\score.txt, kept sorted by score once an entry is added.
#include <vector>

#include "ranking_file.h"

namespace tirowan {

class RankingTable {
  public:
    // Replaces the table with the file's entries, in file order. A missing, unreadable or
    // over-size file gives an empty table (the last two said on stderr); malformed lines are
    // skipped.
    void Load(const char* path);
    // Writes every entry to the file, replacing it only once the whole new file is written.
    // Returns false (and leaves any old file as it was, said on stderr) when it cannot be written
    // or the file there must be kept (unreadable, over the bound).
    bool Save(const char* path) const;
    // A copy of entry i, or an entry with score 0 and an empty name when i is out of range.
    RankingEntry Get(int i) const;
    // Appends a copy and sorts by score, highest first; equal scores keep their order, so the
    // new entry goes after the ones already there.
    void Add(const RankingEntry& entry);
    void Clear();
    int GetCount() const;

  private:
    std::vector<RankingEntry> entries_;
};

}  // namespace tirowan
