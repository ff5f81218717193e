#pragma once
// The name-entry rules: a grid of letters clicked with the mouse, up to eight characters, OK.
// Pure state; NameEntryScene feeds it the pointer and button and draws it.

namespace tirowan {

inline constexpr int kNameLength = 8;
inline constexpr int kNameCellCount = 28;  // A..Z, blank, delete
inline constexpr int kNameCellBlank = 26;
inline constexpr int kNameCellDelete = 27;
inline constexpr int kNameCellSize = 32;
inline constexpr int kNameEntryLockout = 128;

struct CellPos {
    int x;
    int y;
};

// Top-left corner of grid cell k (0..27).
CellPos NameCellOrigin(int k);
// The cell holding (x, y), or -1. A cell holds x from its left edge up to left + 31, same in y.
int FindNameCell(int x, int y);
bool InNameOkButton(int x, int y);
// The character a cell enters: 'A'..'Z', ' ' for the blank, '<' for delete (drawn only).
char NameCellChar(int k);

class NameEntry {
  public:
    // Starts a new entry. The click latch keeps its value from the previous entry.
    void Enter();
    // One step. Returns true on the step the finished name is to be handed over.
    bool Update(int mouse_x, int mouse_y, bool left_down);

    const char* name() const { return name_; }  // always eight characters
    int count() const { return count_; }
    int fade() const { return fade_; }
    int lockout() const { return lockout_; }
    bool done() const { return done_; }

  private:
    void Click(int x, int y);

    char name_[16] = {};
    int count_ = 0;
    int latch_ = 0;
    bool done_ = false;
    int fade_ = 0;
    int lockout_ = 0;
};

}  // namespace tirowan
