/*
 * Presents a frame in an SDL window, either through an SDL renderer or by writing into the
 * window's own surface. Show picks the renderer path whenever renderer_ was created, and the
 * surface path otherwise. The surface path scales straight into a 32-bit surface, or into staging_
 * followed by a pixel conversion for other formats. It remembers the last surface and box to
 * decide when the bars around the picture must be repainted. The renderer path keeps one streaming
 * texture sized to the frame. Both paths return the picture's box, scaled from output pixels to
 * window coordinates.
 */
#include "sdl/window_presenter.h"

#include <algorithm>

#include "sdl/video_drivers.h"

namespace platform::sdl {
namespace {

SDL_Rect ToRect(const present::Box& b) {
    return {b.x, b.y, b.width, b.height};
}

bool SameBox(const present::Box& a, const present::Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Window pixels to window coordinates (they differ where the system scales windows).
SDL_Rect ToWindow(SDL_Window* window, const SDL_Rect& r, int pixels_w, int pixels_h) {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(window, &win_w, &win_h);
    // If any size is zero or unknown, the rectangle comes back unscaled, which also keeps the
    // divisions below from dividing by zero.
    if (pixels_w <= 0 || pixels_h <= 0 || win_w <= 0 || win_h <= 0) {
        return r;
    }
    // Integer division truncates. With 2000 pixels across a 1000-wide window, pixel x 301 maps to
    // window x 150.
    return {r.x * win_w / pixels_w, r.y * win_h / pixels_h, r.w * win_w / pixels_w,
            r.h * win_h / pixels_h};
}

}  // namespace

// The hints only affect windows and video drivers started after they are set, so this runs before
// the first window is created.
void PrepareVideoHints() {
    // Without this SDL puts a window image on a GPU texture whenever a GPU renderer exists,
    // which on a machine without one means a software GL rasteriser and its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings a window (or a box) to the front also acts, as on the original system.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    ChooseDisplayDrivers();
}

WindowPresenter::WindowPresenter(SDL_Window* window) : window_(window) {
    // Without the render-driver hint no renderer is made, and Show always takes the surface path.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
        return;
    }
    renderer_ = SDL_CreateRenderer(window, -1, 0);
    // If creation fails, renderer_ stays null and the surface path is used. The log names the
    // requested driver and SDL's error.
    if (renderer_ == nullptr) {
        SDL_Log("renderer %s: %s; showing the window image instead",
                SDL_GetHint(SDL_HINT_RENDER_DRIVER), SDL_GetError());
    }
}

// Only the texture and renderer made by this object are released; window_ is not destroyed here.
// The texture goes first because it belongs to the renderer.
WindowPresenter::~WindowPresenter() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
}

SDL_Rect WindowPresenter::Show(const FrameView* frame, bool letterbox, std::uint32_t background,
                               bool whole) {
    return renderer_ != nullptr ? ShowWithRenderer(frame, letterbox, background)
                                : ShowOnSurface(frame, letterbox, background, whole);
}

SDL_Rect WindowPresenter::ShowOnSurface(const FrameView* frame, bool letterbox,
                                        std::uint32_t background, bool whole) {
    // This pointer is compared with last_surface_ below to detect that SDL replaced the surface.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew by SDL after a resize
    // An empty or missing surface draws nothing and returns an empty rectangle.
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        return {0, 0, 0, 0};
    }
    const present::Box all{0, 0, surface->w, surface->h};
    present::Box box = all;
    // Without letterboxing, the box is the whole surface and the frame is stretched over it.
    if (frame != nullptr && letterbox) {
        box = present::Letterbox(frame->width, frame->height, surface->w, surface->h);
    }
    // A full repaint is forced on a null frame, a new surface or a moved box, because the area
    // outside the box has not been painted for that surface or box.
    whole = whole || frame == nullptr || surface != last_surface_ || !SameBox(box, last_box_);
    last_surface_ = surface;
    last_box_ = box;

    // Pictures are drawn in 32-bit XRGB; a window image in another format gets a converted copy.
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // The stride is in 32-bit pixels, hence pitch / 4. A surface with a 4096-byte pitch gets a
    // stride of 1024.
    present::PixelTarget target;
    if (direct) {
        // A surface that SDL_MUSTLOCK reports must be locked before its pixels are touched. If the
        // lock fails, the frame is skipped and an empty rectangle is returned.
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return {0, 0, 0, 0};
        }
        target = {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                  surface->pitch / 4};
    } else {
        // staging_ keeps its storage between calls and is sized to the surface, with a row stride
        // equal to the width.
        staging_.resize(static_cast<std::size_t>(surface->w) * surface->h);
        target = {staging_.data(), surface->w, surface->h, surface->w};
    }
    if (frame == nullptr) {
        // The background is 0xRRGGBB, and the fill adds an opaque alpha byte.
        present::Fill(target, all, 0xFF000000u | background);
    } else {
        if (whole) {
            // The bars are painted only on whole repaints; otherwise the scaler rewrites just the
            // box and earlier bars stay in place.
            present::Fill(target, all, 0xFF000000u);  // the bars
        }
        scaler_.Scale(*frame, target, box);
    }
    // Only the area that changed is converted and pushed: the whole surface, or just the picture
    // box.
    const SDL_Rect sent = ToRect(whole ? all : box);
    if (direct) {
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    } else {
        // Both source and destination start at the sent rectangle's top-left. For a box at x 80,
        // that is 80 pixels into each staging_ row and 80 × BytesPerPixel bytes into each surface
        // row.
        SDL_ConvertPixels(sent.w, sent.h, SDL_PIXELFORMAT_ARGB8888,
                          staging_.data() + static_cast<std::size_t>(sent.y) * surface->w + sent.x,
                          surface->w * 4, surface->format->format,
                          static_cast<Uint8*>(surface->pixels) + sent.y * surface->pitch +
                              sent.x * surface->format->BytesPerPixel,
                          surface->pitch);
    }
    SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
    // The return value is the picture box, not the sent area, even on a whole repaint.
    return ToWindow(window_, ToRect(box), surface->w, surface->h);
}

SDL_Rect WindowPresenter::ShowWithRenderer(const FrameView* frame, bool letterbox,
                                           std::uint32_t background) {
    int out_w = 0, out_h = 0;
    // The renderer's output size is in pixels, which can differ from the window size.
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (out_w <= 0 || out_h <= 0) {
        return {0, 0, 0, 0};
    }
    if (frame != nullptr) {
        // The texture is recreated only when the frame size changes. Otherwise each frame just
        // refreshes its pixels.
        if (texture_ == nullptr || texture_width_ != frame->width ||
            texture_height_ != frame->height) {
            if (texture_ != nullptr) {
                SDL_DestroyTexture(texture_);
            }
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, frame->width, frame->height);
            texture_width_ = frame->width;
            texture_height_ = frame->height;
            if (texture_ != nullptr) {
                // With blending off, the frame's alpha byte has no effect. Linear scaling smooths
                // the stretched picture.
                SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            }
        }
        if (texture_ != nullptr) {
            // frame->pitch counts pixels; SDL_UpdateTexture takes bytes, hence the multiplication
            // by four.
            SDL_UpdateTexture(texture_, nullptr, frame->pixels,
                              frame->pitch * static_cast<int>(sizeof(std::uint32_t)));
        }
    }
    present::Box box{0, 0, out_w, out_h};
    if (frame != nullptr && letterbox) {
        box = present::Letterbox(frame->width, frame->height, out_w, out_h);
    }
    // With a texture to show, the clear colour is black, so the letterbox bars are black. Without
    // one, the whole output shows the background colour.
    if (frame != nullptr && texture_ != nullptr) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    } else {
        // The background 0xRRGGBB is split into channels. For example, 0x336699 gives 0x33, 0x66
        // and 0x99.
        SDL_SetRenderDrawColor(renderer_, (background >> 16) & 0xFF, (background >> 8) & 0xFF,
                               background & 0xFF, 255);
    }
    // This path clears and redraws everything each time, so it needs no `whole` argument.
    SDL_RenderClear(renderer_);
    if (frame != nullptr && texture_ != nullptr) {
        const SDL_Rect dest = ToRect(box);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
    return ToWindow(window_, ToRect(box), out_w, out_h);
}

}  // namespace platform::sdl
