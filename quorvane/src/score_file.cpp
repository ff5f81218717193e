/*
 * Reads and writes best scores in score.dat's [score] section, where each key holds a score and
 * key_name holds its player. WriteScore stores a new score together with the player's name, and
 * only when it beats the stored one.
 */
#include "score_file.h"

#include <cstring>

#include "platform/profile.h"
#include "settings_file.h"

namespace quorvane {

std::string ScoreFilePath() {
    return StartupDirectory() + "/score.dat";
}

int WriteScore(const LaunchSettings& settings, int score, const std::string& key,
               int higher_is_better) {
    if (settings.UPDATA_LOCAL == 0) {
        return -1;
    }
    const int old = ReadScore(key);
    // -1 means no stored score, so any score wins. For example, with higher_is_better 0, a stored
    // 120 and a score of 95, 95 is stored.
    const bool better = old == -1 || (higher_is_better == 1 ? score > old : score < old);
    if (!better) {
        return 0;
    }
    const std::string name(settings.NAME, strnlen(settings.NAME, sizeof settings.NAME));
    if (!platform::WriteProfileValues(
            "score", {{key + "_name", name}, {key, std::to_string(score)}}, ScoreFilePath())) {
        return -1;
    }
    return 1;
}

int ReadScore(const std::string& key) {
    return platform::ReadProfileInt("score", key, -1, ScoreFilePath());
}

std::string ReadScoreName(const std::string& key) {
    return platform::ReadProfileText("score", key + "_name", "名無しさん", 50, ScoreFilePath());
}

}  // namespace quorvane
