#pragma once
// The frame a window style adds around the client area.
#include <cstdint>

#include "platform/window.h"

namespace platform::host {

struct FrameMetrics {
    int border = 0;   // each side
    int caption = 0;  // above the client area
};

// An overlapped window always has a caption; a popup has one only with kWsCaption.
inline bool HasCaption(std::uint32_t style) {
    return (style & kWsCaption) == kWsCaption || (style & kWsPopup) == 0;
}

inline FrameMetrics FrameFor(std::uint32_t style) {
    FrameMetrics f;
    if (HasCaption(style)) {
        f.border = kFrameThickness;
        f.caption = kCaptionHeight;
    } else if (style & (kWsDlgFrame | kWsThickFrame)) {
        f.border = kFrameThickness;
    } else if (style & kWsBorder) {
        f.border = 1;
    }
    return f;
}

// A borderless popup is shown as desktop full screen with the picture letterboxed.
inline bool IsFullScreenStyle(std::uint32_t style) {
    return (style & kWsPopup) != 0 && FrameFor(style).border == 0;
}

}  // namespace platform::host
