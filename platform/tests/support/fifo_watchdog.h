#pragma once
// A FIFO in a file's place makes a reader that opens it plainly wait for a writer for ever, and a
// writer wait for a reader. A FifoWatchdog stands by while an open that must not wait is tried:
// when it has not come back within its patience, the watchdog opens the FIFO for both reading and
// writing, which lets a waiting open of either kind return, and notes it, so that the test fails
// in seconds instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace games_test {

class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::filesystem::path fifo,
                          std::chrono::milliseconds patience = std::chrono::seconds(5))
        : fifo_(std::move(fifo)), thread_([this, patience] { Watch(patience); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // True when the open had to be let go: it waited on the FIFO.
    bool Rescued() {
        std::lock_guard lock(mutex_);
        return rescued_;
    }

  private:
    void Watch(std::chrono::milliseconds patience) {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, patience, [this] { return done_; })) {
            return;
        }
        rescued_ = true;
        // Open for both, a FIFO's open never waits (Linux), and it is a writer to a waiting
        // reader and a reader to a waiting writer.
        while (!done_) {
            const int fd = open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
            }
            changed_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
        }
    }

    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

}  // namespace games_test
