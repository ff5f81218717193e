#pragma once
// Message-box styles and answers, with their published values.
#include <cstdint>

namespace platform {

inline constexpr std::uint32_t kMbOk = 0x00;
inline constexpr std::uint32_t kMbOkCancel = 0x01;
inline constexpr std::uint32_t kMbYesNo = 0x04;
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbIconQuestion = 0x20;
inline constexpr std::uint32_t kMbIconWarning = 0x30;
inline constexpr std::uint32_t kMbIconInformation = 0x40;
inline constexpr std::uint32_t kMbButtonMask = 0x0F;
inline constexpr std::uint32_t kMbIconMask = 0xF0;

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// What a box closed without a choice answers (its close box, Escape, or its owner going).
constexpr int ClosedBoxAnswer(std::uint32_t type) {
    switch (type & kMbButtonMask) {
        case kMbYesNo:
            return kIdNo;
        case kMbOk:
            return kIdOk;
        default:
            return kIdCancel;  // OK/Cancel, Yes/No/Cancel
    }
}

}  // namespace platform
