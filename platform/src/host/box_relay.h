#pragma once
// Message boxes raised on a thread other than the one that reads the owner's messages: the
// request waits for that thread, which shows the box the next time it reads its queue, while
// the caller waits for the answer. A box whose owner goes before it is shown answers as closed.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace platform::host {

class BoxRelay {
  public:
    struct Request {
        std::thread::id shower;  // the thread that shows it
        WindowHandle owner = nullptr;
        std::string text;
        std::string caption;
        std::uint32_t type = 0;
        bool showing = false;
        bool answered = false;
        int answer = 0;
    };

    // Queues a request for `shower`; the caller then waits with Wait.
    std::shared_ptr<Request> Queue(std::thread::id shower, WindowHandle owner,
                                   std::string_view text, std::string_view caption,
                                   std::uint32_t type);
    int Wait(const std::shared_ptr<Request>& request);

    // Shows, one after another, the requests queued for the calling thread.
    void Serve(const std::function<int(const Request&)>& show);

    // Answers as closed the requests not yet shown whose owner is `owner`, or, with `shower`
    // set, every request not yet shown that waits for that thread.
    void CloseOwnedBy(WindowHandle owner);
    void CloseWaitingFor(std::thread::id shower);
    std::size_t Waiting();  // requests not yet shown

  private:
    void AnswerLocked(Request& request, int answer);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::shared_ptr<Request>> requests_;
};

}  // namespace platform::host
