/*
 * Holds message-box requests in one list guarded by mutex_. Queue adds a shared Request, and the
 * caller then blocks in Wait. The thread named as shower drains its own requests in Serve, which
 * marks each one showing, calls show without the lock, and records the answer through
 * AnswerLocked. AnswerLocked removes the request and wakes every waiter. The two Close methods
 * answer only requests not yet showing.
 */
#include "host/box_relay.h"

#include <algorithm>

#include "platform/message_box.h"

namespace platform::host {

std::shared_ptr<BoxRelay::Request> BoxRelay::Queue(std::thread::id shower, WindowHandle owner,
                                                   std::string_view text, std::string_view caption,
                                                   std::uint32_t type) {
    auto request = std::make_shared<Request>();
    request->shower = shower;
    request->owner = owner;
    request->text = std::string(text);
    request->caption = std::string(caption);
    request->type = type;
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    return request;
}

int BoxRelay::Wait(const std::shared_ptr<Request>& request) {
    std::unique_lock lock(mutex_);
    // All waiters share one condition variable, so each wakeup checks only this request's flag;
    // the shared_ptr keeps the answer readable after the request leaves the list.
    answered_.wait(lock, [&] { return request->answered; });
    return request->answer;
}

void BoxRelay::AnswerLocked(Request& request, int answer) {
    request.answered = true;
    request.answer = answer;
    std::erase_if(requests_, [&](const auto& r) { return r.get() == &request; });
    answered_.notify_all();
}

void BoxRelay::Serve(const std::function<int(const Request&)>& show) {
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        std::shared_ptr<Request> next;
        {
            std::lock_guard lock(mutex_);
            const auto it = std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) {
                // While show runs, the request stays in the list marked showing, so another pass
                // over the list skips it instead of showing it twice.
                return r->shower == self && !r->showing;
            });
            if (it == requests_.end()) {
                // Requests queued while show ran are found on the next loop, and Serve returns
                // only when none remain unshown for this thread.
                return;
            }
            next = *it;
            next->showing = true;
        }
        // The lock is released here so other threads can queue or close requests while the box is
        // open.
        const int answer = show(*next);
        std::lock_guard lock(mutex_);
        AnswerLocked(*next, answer);
    }
}

void BoxRelay::CloseOwnedBy(WindowHandle owner) {
    std::lock_guard lock(mutex_);
    // Copies the list because AnswerLocked erases from requests_ during the loop.
    const auto waiting = requests_;
    for (const auto& r : waiting) {
        if (!r->showing && r->owner == owner) {
            // Requests already showing are left for their show call to answer.
            AnswerLocked(*r, ClosedBoxAnswer(r->type));
        }
    }
}

void BoxRelay::CloseWaitingFor(std::thread::id shower) {
    std::lock_guard lock(mutex_);
    const auto waiting = requests_;
    for (const auto& r : waiting) {
        if (!r->showing && r->shower == shower) {
            AnswerLocked(*r, ClosedBoxAnswer(r->type));
        }
    }
}

std::size_t BoxRelay::Waiting() {
    std::lock_guard lock(mutex_);
    // Counts unshown requests for every thread, not just the calling one.
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [](const auto& r) { return !r->showing; }));
}

}  // namespace platform::host
