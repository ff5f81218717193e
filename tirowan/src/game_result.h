#pragma once
// The hand-over store between the game, name entry and ranking scenes. Every handle reaches the
// same program-wide values; they start at 0 and an empty name and are never saved.
#include <cstdint>

namespace tirowan {

class GameResult {
  public:
    static constexpr int kMaxNameLength = 15;

    void SetScore(std::int32_t score);
    // Copies at most kMaxNameLength bytes; a null text stores the empty name.
    void SetName(const char* name);
    const char* GetName() const;
    std::int32_t GetScore() const;
    void SetNewEntry(int flag);
    int GetNewEntry() const;
};

}  // namespace tirowan
