#pragma once
// The 25 texture slots and the picture files behind them, read relative to the working
// directory. Slots 18 and 19 are never loaded; a picture that fails to load leaves its slot empty.
#include <array>

#include "platform/gfx/device.h"

namespace tavulora {

inline constexpr int kSlotCount = 25;

enum Slot : int {
    kSlotGame = 0,
    kSlotCat = 1,
    kSlotCatPose = 2,  // loaded, never drawn
    kSlotCatcher = 3,
    kSlotScoreLabel = 4,
    kSlotDigit0 = 5,  // ... 14 for 9
    kSlotMarker = 15,
    kSlotGauge = 16,
    kSlotOver = 17,
    kSlotClear = 20,
    kSlotFailed = 21,
    kSlotResult = 22,
    kSlotOpening = 23,
    kSlotOption = 24,
};

struct TextureTable {
    std::array<platform::gfx::Texture*, kSlotCount> slots{};
};

struct TextureFile {
    int slot;
    const char* path;
};
// Every picture in the order the game loads it.
extern const std::array<TextureFile, 23> kTextureFiles;

// Loads every picture; results are not examined (a missing picture just leaves its slot empty).
void LoadTextures(platform::gfx::Device* device, TextureTable& table);
// Releases what was loaded and empties the slots.
void ReleaseTextures(TextureTable& table);

}  // namespace tavulora
