#pragma once
// The keys: the catcher and the three direct keys in Play, the skip of the clear screen, the
// failed screen's choice and the two menu pages. Menu, choice and skip actions are paced by
// RepeatDelay, so at most one of them acts per call.
#include <cstdint>

#include "globals.h"

namespace tavulora {

// Reads the whole keyboard into the globals, then applies the keys (ApplyKeys).
void PollInput(Globals& g);
// Everything PollInput does with the keyboard already read.
void ApplyKeys(Globals& g);

// Where the menu cursor stands for a MenuCursor value (1 ... 14), and its size.
struct CursorBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
CursorBox MenuCursorBox(std::int32_t menu_cursor);

// The two setting messages, shown in the states SettingRefused and SettingChanged.
inline constexpr const char* kRefusedText = "設定を変更することが出来ません。";
inline constexpr const char* kRefusedCaption = "警告";
inline constexpr const char* kChangedText = "設定を変更しました。";
inline constexpr const char* kChangedCaption = "変更";

}  // namespace tavulora
