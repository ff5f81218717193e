#pragma once
// Starting a thread that takes part in the host's clock: on the headless host running threads in
// turn the new thread runs at once and its creator waits until it first waits on the clock; on
// other hosts this is a plain thread.
#include <functional>
#include <thread>

namespace platform {

std::thread StartThread(std::function<void()> body);

}  // namespace platform
