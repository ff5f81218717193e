// libFuzzer entry: the ranking file's reader on arbitrary bytes. It keeps within its entry
// limit, every name is terminated within its field, and writing the entries it read and reading
// them back gives the same entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "ranking_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<tirowan::RankingEntry> entries = tirowan::ReadRankingEntries(in);
    if (entries.size() > static_cast<std::size_t>(tirowan::kRankingMaxEntries)) {
        std::abort();
    }
    for (const tirowan::RankingEntry& e : entries) {
        if (std::memchr(e.name, '\0', sizeof e.name) == nullptr) {
            std::abort();
        }
    }
    std::istringstream written(tirowan::FormatRankingEntries(entries));
    const std::vector<tirowan::RankingEntry> again = tirowan::ReadRankingEntries(written);
    if (again.size() != entries.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (again[i].score != entries[i].score ||
            std::strcmp(again[i].name, entries[i].name) != 0) {
            std::abort();
        }
    }
    return 0;
}
