#pragma once
// Shows a window's newest frame. By default through the window's own image (on X11 a
// shared-memory image the server reads directly): copied 1:1, or scaled in software where the
// window is larger, letterboxed in full screen. When SDL's render-driver variable
// (SDL_RENDER_DRIVER) names a driver, through that SDL renderer instead.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "present/picture_scale.h"

namespace platform::sdl {

class WindowPresenter {
  public:
    explicit WindowPresenter(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows `frame` (null: only the window's background colour, 0xRRGGBB) stretched over the
    // window or letterboxed. `whole` repaints everything (exposed, resized); otherwise only the
    // picture is sent. Returns where the picture lies in window coordinates.
    SDL_Rect Show(const FrameView* frame, bool letterbox, std::uint32_t background, bool whole);

  private:
    SDL_Rect ShowOnSurface(const FrameView* frame, bool letterbox, std::uint32_t background,
                           bool whole);
    SDL_Rect ShowWithRenderer(const FrameView* frame, bool letterbox, std::uint32_t background);

    SDL_Window* window_;
    // Surface path.
    present::PictureScaler scaler_;
    SDL_Surface* last_surface_ = nullptr;
    present::Box last_box_{};
    std::vector<std::uint32_t> staging_;  // for window images of another pixel format
    // Renderer path.
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
};

// Hints every SDL window of this process needs before the first one exists: window images
// without a GPU context behind them, clicks that also act when they bring a window to the front,
// only drivers that show windows to a person (video_drivers.h).
void PrepareVideoHints();

}  // namespace platform::sdl
