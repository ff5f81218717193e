/*
 * Turns a stage file's text into the stage. LoadText reads a four-digit parameter and refuses a
 * start speed below 1 before changing anything. It then fills all 256 cells through
 * CellFromCharacter and sets the lives. HitPointsLeft sums the cells for the clear test.
 */
#include "stage.h"

#include <cstdio>
#include <utility>

namespace brickfall {

// For example, '4' is 4 normal hit points, 'C' is 3 bonus ones and 'g' is 7 penalty ones.
StageCell CellFromCharacter(char c) {
    if (c >= '0' && c <= '6') {
        return {c - '0', kNormal};
    }
    if (c >= 'A' && c <= 'G') {
        return {c - 'A' + 1, kBonus};
    }
    if (c >= 'a' && c <= 'g') {
        return {c - 'a' + 1, kPenalty};
    }
    return {0, kNormal};
}

std::string StageFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "StageData\\stage%02d.dat", number);
    return name;
}

namespace {

// Always false, so a caller can return it directly.
bool Refuse(std::string* why, std::string reason) {
    if (why != nullptr) {
        *why = std::move(reason);
    }
    return false;
}

}  // namespace

bool Stage::LoadText(std::string_view bytes, bool new_game, std::string* why) {
    // Only the first 260 characters matter; CR LF counts as one character.
    std::string chars;
    for (std::size_t i = 0; i < bytes.size() && chars.size() < 4 + kCells; ++i) {
        // Only a CR with an LF after it is dropped; a lone or final CR stays a character.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        chars.push_back(bytes[i]);
    }
    if (chars.size() < 4) {
        return Refuse(why, std::to_string(chars.size()) +
                               " characters, fewer than the 4 digits of the stage parameter");
    }
    std::int32_t param = 0;
    for (int i = 0; i < 4; ++i) {
        // "3520" gives 3520: start speed 3, max level 5, lives added 2.
        param = param * 10 + (static_cast<unsigned char>(chars[static_cast<std::size_t>(i)]) - '0');
    }
    if (param / 1000 <= 0) {  // the served ball would never move
        return Refuse(why, "start speed " + std::to_string(param / 1000) +
                               " (the thousands digit of the parameter)");
    }
    StageParam = param;
    for (int i = 0; i < kCells; ++i) {
        const std::size_t at = 4 + static_cast<std::size_t>(i);
        // Cells past the end of the text are empty, so "35201" has one block, in cell 0.
        cells[static_cast<std::size_t>(i)] =
            at < chars.size() ? CellFromCharacter(chars[at]) : StageCell{};
    }
    // StageParam already holds the new file's parameter here, so its tens digit is the one added.
    lives = new_game ? 3 : lives + LivesAdded();
    return true;
}

int Stage::HitPointsLeft() const {
    int sum = 0;
    for (const StageCell& c : cells) {
        sum += c.hitPoints;
    }
    return sum;
}

}  // namespace brickfall
