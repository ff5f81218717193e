#include "audio/alsa_messages.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::audio::sdl {
namespace {

// alsa-lib's error handler type; SDL loads the library itself, by the same name, so setting the
// handler here acts on the copy SDL uses.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept loaded for the life of the process: the handler must outlive SDL's own handle.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return;
        }
        const auto set_handler =
            reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set_handler != nullptr) {
            set_handler(&DropAlsaMessage);
        }
    });
}

}  // namespace platform::audio::sdl
