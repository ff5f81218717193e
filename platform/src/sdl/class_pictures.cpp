/*
 * Decodes named program resources into 32-bit ARGB SDL surfaces and applies them as a window's
 * icon and as the cursor. SurfaceOf turns a resource into a surface, and ApplyClassPictures frees
 * each surface once SDL has been given it.
 */
#include "sdl/class_pictures.h"

#include <span>

#include "platform/image/image.h"
#include "platform/resources.h"

namespace platform::sdl {
namespace {

// The resource as an ARGB surface (it owns a copy of the pixels), or null.
SDL_Surface* SurfaceOf(const std::string& name) {
    // An empty name, like a missing or undecodable resource, returns null, so the caller leaves
    // SDL's default in place.
    if (name.empty()) {
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes = FindResource(name);
    image::Image picture;
    if (bytes.empty() || !image::DecodeImage(bytes.data(), bytes.size(), &picture)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    SDL_LockSurface(surface);
    // Rows are addressed through pitch, which may be larger than width * 4; each At value is
    // stored unchanged as one ARGB8888 pixel.
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < picture.width; ++x) {
            row[x] = picture.At(x, y);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

}  // namespace

void ApplyClassPictures(SDL_Window* window, const std::string& icon, const std::string& cursor) {
    if (SDL_Surface* surface = SurfaceOf(icon)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    if (SDL_Surface* surface = SurfaceOf(cursor)) {
        // Kept for the program's life: SDL shows it until another is set.
        if (SDL_Cursor* c = SDL_CreateColorCursor(surface, 0, 0)) {
            SDL_SetCursor(c);
        }
        // Freed whether or not the cursor could be made.
        SDL_FreeSurface(surface);
    }
}

}  // namespace platform::sdl
