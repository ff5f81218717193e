// libFuzzer entry: the save.dat and ranking.dat readers on arbitrary bytes. Whatever the bytes,
// every best value is finite and not 0, the ranking holds finite totals, and writing what was
// read and reading it again gives the same values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quorvane::BestTimes best = quorvane::ParseBestTimes(bytes);
    const auto good = [](float v) { return std::isfinite(v) && v != 0.0f; };
    bool ok = good(best.best_total);
    for (int i = 0; i < quorvane::kStageCount; ++i) {
        ok = ok && good(best.splits[static_cast<std::size_t>(i)]) &&
             good(best.best_stages[static_cast<std::size_t>(i)]);
    }
    const quorvane::BestTimes again = quorvane::ParseBestTimes(quorvane::FormatBestTimes(best));
    ok = ok && quorvane::FormatBestTimes(again) == quorvane::FormatBestTimes(best);

    std::vector<float> ranking = quorvane::ParseRanking(bytes);
    for (float v : ranking) {
        ok = ok && good(v);
    }
    quorvane::SortRanking(&ranking);
    int place = 0;
    const std::string written = quorvane::FormatRankingWith(ranking, 100.0f, &place);
    ok = ok && place >= 1 && static_cast<std::size_t>(place) <= ranking.size() + 1 &&
         quorvane::ParseRanking(written).size() == ranking.size() + 1;
    if (!ok) {
        std::abort();
    }
    return 0;
}
