#pragma once
// The real host: one SDL2 window per game window, frames shown through the window's own image
// (scaled in software where the window is larger, letterboxed in desktop full screen; through an
// SDL renderer when SDL_RENDER_DRIVER names one), SDL events turned into messages.
// Windows must be created and their queues read on the thread that constructed the host; frames
// may be presented from any thread. See host.h.
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

class SdlHost final : public Host {
  public:
    SdlHost();
    ~SdlHost() override;
    // False when the video system could not start (no display: only drivers that show windows
    // are tried unless SDL_VIDEODRIVER names one); window creation then fails.
    bool Ok() const;
    // Why the video system could not start, for the program's one line; empty when Ok().
    const std::string& StartError() const;

    std::uint32_t Milliseconds() override;
    void SleepMilliseconds(std::uint32_t ms) override;
    std::int64_t CalendarSeconds() override;
    LocalTime LocalNow() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void PumpEvents(std::uint32_t max_wait_ms) override;
    void WakeUp() override;
    void WindowChanged(WindowHandle window, const NativeWindow& native) override;
    void WindowDestroyed(WindowHandle window) override;
    void ShowFrame(WindowHandle window, const FrameView& frame) override;
    void SetCursorVisible(bool visible) override;
    Point CursorPosition() override;
    void SetCursorPosition(Point screen) override;
    int ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                       std::uint32_t type) override;
    bool RunDialog(WindowHandle owner, DialogObject& dialog) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
