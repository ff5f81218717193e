#pragma once
// The records the scene keeps: loaded from save.dat and ranking.dat, saved once per finished run
// through the atomic file replace, so a failed write keeps the old file.
#include <vector>

#include "platform/window.h"
#include "record_files.h"

namespace quorvane {

class RecordBook {
  public:
    // 0, or -1 when save.dat is missing (all bests 9999). ranking.dat is read whenever it exists;
    // it is created with "9999" only when save.dat exists and it does not.
    int Load();
    // Stage times better than their best become the best (only the first cleared_stages, those
    // played to the end in this run); a better total makes this run the best run. Then both files
    // are written; a failed write shows the error box owned by owner and the game goes on.
    int Save(const std::array<float, kStageCount>& run_stages, float run_total, int cleared_stages,
             platform::WindowHandle owner);

    const BestTimes& Best() const { return best_; }
    const std::vector<float>& Ranking() const { return ranking_; }
    // 1-based position of the last saved total in ranking.dat.
    int Place() const { return place_; }

  private:
    BestTimes best_;
    std::vector<float> ranking_;
    int place_ = 0;
};

}  // namespace quorvane
