#pragma once
// A FIFO in a file's place makes a reader that opens it plainly wait for a writer for ever. A
// FifoWatchdog stands by while a reader that must not wait is tried: when the reader has not
// come back within its patience, the watchdog opens the FIFO for writing, which lets a waiting
// open return, and notes it, so that the test fails in seconds instead of hanging.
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

    // True when the reader had to be let go: its open waited on the FIFO.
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
        // A writer's open without waiting succeeds once a reader has the FIFO open.
        while (!done_) {
            const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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
