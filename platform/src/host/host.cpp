/*
 * Keeps one process-wide, atomically read pointer to the current Host. When no host is set,
 * CurrentHost returns a function-local HeadlessHost. A Host clears the pointer on destruction only
 * while it is still the current one, so destroying an older host leaves a newer one in place.
 * ProgramInstance returns one fixed address as the instance handle.
 */
#include "platform/host.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "host/window_system.h"
#include "platform/headless_host.h"

namespace platform {
namespace {

std::atomic<Host*> g_current{nullptr};

Host& FallbackHost() {
    static HeadlessHost host;
    return host;
}

}  // namespace

struct InstanceObject {
    int unused = 0;
};

InstanceHandle ProgramInstance() {
    static const InstanceObject instance;
    return &instance;
}

Host::Host() : windows_(std::make_unique<host::WindowSystem>(*this)) {}

Host::~Host() {
    Host* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void SetCurrentHost(Host* host) {
    g_current.store(host);
}

void ExitProcess(int exit_code) {
    std::fflush(nullptr);
    // Unwritten stdio buffers may be lost on _Exit, which runs no atexit handlers or static
    // destructors, so every stream is flushed first.
    std::_Exit(exit_code);
}

Host& CurrentHost() {
    Host* host = g_current.load();
    return host ? *host : FallbackHost();
}

}  // namespace platform
