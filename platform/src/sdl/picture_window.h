#pragma once
// A plain SDL window that shows an ARGB picture painted by its owner through the window
// surface: the host's message boxes and dialogs.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/surface.h"
#include "sdl/lost_windows.h"

namespace platform::sdl {

class PictureWindow {
  public:
    PictureWindow(const std::string& title, int x, int y, int width, int height, Uint32 flags)
        : width_(width), height_(height) {
        window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags | SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) {
            pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            id_ = SDL_GetWindowID(window_);
            TrackWindow(window_);
        }
    }
    ~PictureWindow() {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool ok() const { return window_ != nullptr; }
    Uint32 id() const { return id_; }
    SDL_Window* window() const { return window_; }
    // Destroyed by another program: to be taken as closed, and no longer painted.
    bool lost() const { return window_ != nullptr && WindowLost(window_); }

    // The picture to paint into before Present.
    text::Surface Picture() { return {pixels_.data(), width_, height_, width_}; }

    void Present() {
        if (lost()) {
            return;
        }
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels_.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
        if (target != nullptr && source != nullptr) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window_);
        }
        SDL_FreeSurface(source);
    }

  private:
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform::sdl
