/*
 * Starts a thread tied to the host current at the call. One ticket links ThreadCreating, then
 * ThreadBegins inside the new thread before the body runs, and ThreadCreated once the thread
 * object exists.
 */
#include "platform/thread.h"

#include "platform/host.h"

namespace platform {

std::thread StartThread(std::function<void()> body) {
    Host* host = &CurrentHost();
    const std::uint64_t ticket = host->ThreadCreating();
    std::thread thread([host, ticket, body = std::move(body)] {
        host->ThreadBegins(ticket);
        body();
    });
    host->ThreadCreated(ticket);
    return thread;
}

}  // namespace platform
