/*
 * Stores the final score, the player name and the new-entry flag in one function-local static, so
 * every GameResult object reads and writes the same values. SetName copies at most kMaxNameLength
 * characters and always ends the string, and a null name leaves it empty.
 */
#include "game_result.h"

#include <cstddef>

namespace tirowan {

namespace {

struct SharedResult {
    std::int32_t score = 0;
    char name[GameResult::kMaxNameLength + 1] = {};
    int new_entry = 0;
};

SharedResult& Shared() {
    static SharedResult result;
    return result;
}

}  // namespace

void GameResult::SetScore(std::int32_t score) {
    Shared().score = score;
}

void GameResult::SetName(const char* name) {
    char* out = Shared().name;
    std::size_t n = 0;
    if (name != nullptr) {
        // The buffer has one extra byte, so the terminator fits even when the name is cut at the
        // limit.
        while (n < static_cast<std::size_t>(kMaxNameLength) && name[n] != '\0') {
            out[n] = name[n];
            ++n;
        }
    }
    out[n] = '\0';
}

const char* GameResult::GetName() const {
    return Shared().name;
}

std::int32_t GameResult::GetScore() const {
    return Shared().score;
}

void GameResult::SetNewEntry(int flag) {
    Shared().new_entry = flag;
}

int GameResult::GetNewEntry() const {
    return Shared().new_entry;
}

}  // namespace tirowan
