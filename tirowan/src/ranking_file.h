#pragma once
// The ranking file's text: one "name,score" line per entry, highest score first.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tirowan {

struct RankingEntry {
    std::int32_t score = 0;
    char name[16] = {};  // at most 15 characters, zero-terminated
};

inline constexpr int kRankingNameMax = 15;
// A line is read up to this many characters; the rest of a longer line is dropped.
inline constexpr int kRankingLineMax = 255;
// Entries read from one file at most (one per round played; a hostile file cannot exhaust
// memory). Lines beyond it are not read.
inline constexpr int kRankingMaxEntries = 100000;

// Fills out from one line (without its line end). The name is the text before the first comma,
// cut to 15 characters; the score is read from the text after it like a C atoi (leading blanks,
// a sign, digits up to the first other character; no digits give 0). Returns false for a blank
// line, a line without a comma, or a score outside the 32-bit range; such lines are skipped.
bool ParseRankingLine(const std::string& line, RankingEntry& out);

// Reads the entries of a ranking file, in file order, up to kRankingMaxEntries. Accepts LF and
// CR LF line ends and a last line without a line end. Holds one line's worth of text at a time.
std::vector<RankingEntry> ReadRankingEntries(std::istream& in);

// The file's bytes for the given entries, each written as "%s,%d\n".
std::string FormatRankingEntries(const std::vector<RankingEntry>& entries);

// Copies a name into an entry, cut to 15 characters.
void SetRankingName(RankingEntry& entry, const char* name);

}  // namespace tirowan
