/*
 * Names the picture file behind each loaded slot, and loads or releases all of them in one pass
 * over the TextureTable. LoadTextures writes each created texture straight into its slot.
 * ReleaseTextures releases each non-null slot and then nulls it, so a second call or a table whose
 * loads failed releases nothing more.
 */
#include "texture_table.h"

#include "platform/gfx/texture_loader.h"

namespace tavulora {

// Entries do not follow slot order; each names its slot. Writing kSlotDigit0 + n keeps digit n at
// the slot that DigitSlot returns for it.
const std::array<TextureFile, 23> kTextureFiles = {{
    {kSlotGame, "Data/Back/game.bmp"},
    {kSlotOpening, "Data/Back/opening.bmp"},
    {kSlotCat, "Data/Game/neko1.dds"},
    {kSlotCatcher, "Data/Game/catch.bmp"},
    {kSlotScoreLabel, "Data/Game/Point/point.dds"},
    {kSlotGauge, "Data/Game/Point/life.dds"},
    {kSlotMarker, "Data/Game/Point/your.dds"},
    {kSlotOver, "Data/Back/Over.bmp"},
    {kSlotCatPose, "Data/Game/neko2.dds"},
    {kSlotDigit0 + 0, "Data/Game/Point/0.dds"},
    {kSlotDigit0 + 1, "Data/Game/Point/1.dds"},
    {kSlotDigit0 + 2, "Data/Game/Point/2.dds"},
    {kSlotDigit0 + 3, "Data/Game/Point/3.dds"},
    {kSlotDigit0 + 4, "Data/Game/Point/4.dds"},
    {kSlotDigit0 + 5, "Data/Game/Point/5.dds"},
    {kSlotDigit0 + 6, "Data/Game/Point/6.dds"},
    {kSlotDigit0 + 7, "Data/Game/Point/7.dds"},
    {kSlotDigit0 + 8, "Data/Game/Point/8.dds"},
    {kSlotDigit0 + 9, "Data/Game/Point/9.dds"},
    {kSlotClear, "Data/Game/Event/clear.dds"},
    {kSlotFailed, "Data/Game/Event/failed.dds"},
    {kSlotResult, "Data/Game/Event/result.dds"},
    {kSlotOption, "Data/Back/option.bmp"},
}};

void LoadTextures(platform::gfx::Device* device, TextureTable& table) {
    for (const TextureFile& file : kTextureFiles) {
        // The loader writes through the slot's address, and its result is ignored.
        platform::gfx::CreateTextureFromFile(device, file.path,
                                             &table.slots[static_cast<std::size_t>(file.slot)]);
    }
}

void ReleaseTextures(TextureTable& table) {
    for (platform::gfx::Texture*& texture : table.slots) {
        if (texture != nullptr) {
            texture->Release();
            // Nulling the slot lets a later call skip it instead of releasing it again.
            texture = nullptr;
        }
    }
}

}  // namespace tavulora
