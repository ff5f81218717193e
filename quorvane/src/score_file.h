#pragma once
// score.dat: [score] k = best score, k_name = its player; [network] PlayCount.
#include <string>

#include "launch_settings.h"

namespace quorvane {

// score.dat in the start-up directory.
std::string ScoreFilePath();

// 1 written, 0 not better than the stored score, -1 writing off (UPDATA_LOCAL = 0) or the
// file could not be written (the old file is then kept).
int WriteScore(const LaunchSettings& settings, int score, const std::string& key,
               int higher_is_better);
// The score of key, -1 when absent.
int ReadScore(const std::string& key);
// The name stored with key (at most 49 bytes), "名無しさん" when absent.
std::string ReadScoreName(const std::string& key);

}  // namespace quorvane
