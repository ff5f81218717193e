/*
 * Holds the grid geometry and the entry state. Enter starts a locked-out entry. Update waits out
 * the lockout, then passes each new press to Click, which edits the name or sets done; after that
 * Update runs the fade and reports the hand-over.
 */
#include "name_entry.h"

#include <cstring>

namespace tirowan {
namespace {

constexpr int kOkLeft = 300;
constexpr int kOkTop = 400;
constexpr int kOkWidth = 64;
constexpr int kOkHeight = 32;

bool InBox(int x, int y, int left, int top, int width, int height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

}  // namespace

CellPos NameCellOrigin(int k) {
    // Ten cells to a row, 50 pixels apart, with rows 70 apart: cell 0 is at (86, 150) and cell 27
    // (delete) at (436, 290).
    return {86 + 50 * (k % 10), 150 + 70 * (k / 10)};
}

int FindNameCell(int x, int y) {
    for (int k = 0; k < kNameCellCount; ++k) {
        const CellPos c = NameCellOrigin(k);
        if (InBox(x, y, c.x, c.y, kNameCellSize, kNameCellSize)) {
            return k;
        }
    }
    return -1;
}

bool InNameOkButton(int x, int y) {
    return InBox(x, y, kOkLeft, kOkTop, kOkWidth, kOkHeight);
}

char NameCellChar(int k) {
    if (k == kNameCellBlank) {
        return ' ';
    }
    if (k == kNameCellDelete) {
        return '<';
    }
    return static_cast<char>('A' + k);
}

void NameEntry::Enter() {
    lockout_ = kNameEntryLockout;
    count_ = 0;
    std::memset(name_, 0, sizeof name_);
    // Eight spaces followed by zeros, so name_ holds a terminated eight-character string; Click
    // writes only indices below 8.
    std::memset(name_, ' ', kNameLength);
    fade_ = 0;
    done_ = false;
}

bool NameEntry::Update(int mouse_x, int mouse_y, bool left_down) {
    if (done_) {
        // Rises 4 per step, so the fade before the hand-over takes 64 steps.
        fade_ += 4;
        if (fade_ >= 255) {
            fade_ = 255;
            return true;
        }
        return false;
    }
    if (lockout_ > 0) {
        --lockout_;
        return false;
    }
    // The latch turns a held button into one click per press.
    if (!left_down) {
        latch_ = 0;
    } else if (latch_ == 0) {
        Click(mouse_x, mouse_y);
        latch_ = 1;
    }
    return false;
}

void NameEntry::Click(int x, int y) {
    const int cell = FindNameCell(x, y);
    if (cell == kNameCellDelete) {
        if (count_ > 0) {
            --count_;
            name_[count_] = ' ';
        }
    } else if (cell >= 0 && count_ < kNameLength) {
        name_[count_] = NameCellChar(cell);
        ++count_;
    }
    // The OK box lies below every cell, so one click never both types a character and finishes.
    if (InNameOkButton(x, y)) {
        done_ = true;
    }
}

}  // namespace tirowan
