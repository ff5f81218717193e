#pragma once
// The stage grid and its file: four digits of parameters, then 256 block characters.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brickfall {

inline constexpr int kColumns = 16;
inline constexpr int kRows = 16;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kCellWidth = 40;
inline constexpr int kCellHeight = 20;

enum BlockKind : std::int32_t { kNormal = 0, kBonus = 1, kPenalty = 2 };

struct StageCell {
    std::int32_t hitPoints = 0;  // 0 empty, 1 ... 7
    std::int32_t kind = kNormal;
};

// The cell a file character stands for ('0'..'6', 'A'..'G', 'a'..'g'; anything else is empty).
StageCell CellFromCharacter(char c);

// "StageData\stage%02d.dat".
std::string StageFileName(int number);

class Stage {
  public:
    // Reads a stage file (a game path). A file that cannot be read, is shorter than the four
    // parameter characters or gives a start speed of 0 or less is refused: false, nothing
    // changes, and *why (when given) says why in a few words. Otherwise every cell is set, and
    // the lives become 3 (new game) or gain the tens digit of the parameter.
    bool Load(std::string_view file_name, bool new_game, std::string* why = nullptr);
    // The same for the file's bytes, read as a text-mode stream reads them (CR LF is one '\n').
    bool LoadText(std::string_view bytes, bool new_game, std::string* why = nullptr);

    int StartSpeed() const { return StageParam / 1000; }
    int MaxLevel() const { return (StageParam % 1000) / 100; }
    int LivesAdded() const { return (StageParam % 100) / 10; }
    // The sum of all hit points; the stage is clear at 0.
    int HitPointsLeft() const;

    std::array<StageCell, kCells> cells{};
    std::int32_t StageParam = 0;
    std::int32_t lives = 0;
};

}  // namespace brickfall
