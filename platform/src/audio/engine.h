#pragma once
// The process's one sound output: the mixer, its lock and the back end that drives it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/mixer.h"
#include "platform/audio/output.h"

namespace platform::audio {

class Engine {
  public:
    // The open engine, opened on first use.
    static std::shared_ptr<Engine> Acquire();
    // The open engine, or null: for calls that have nothing to do while nothing plays.
    static std::shared_ptr<Engine> IfOpen();
    ~Engine();

    Backend backend() const { return backend_; }
    std::mutex& mutex() { return mutex_; }
    Mixer& mixer() { return mixer_; }

    // Silent back end: advances the voices to the host clock's time. Lock held.
    void SyncToClock();

    // The device's callback: renders and posts the music notices.
    void RenderFromDevice(std::int16_t* out, std::size_t frames);
    // CPU time the mixing thread has used so far, for the benchmark.
    std::int64_t MixThreadCpuNanoseconds() const { return mix_cpu_ns_.load(); }

  private:
    friend void CloseOutput();
    Engine() = default;

    Backend backend_ = Backend::kSilent;
    std::mutex mutex_;
    Mixer mixer_;
    bool clock_started_ = false;
    std::uint32_t last_ms_ = 0;
    std::uint64_t elapsed_ms_ = 0;
    std::uint64_t frames_done_ = 0;
    std::atomic<std::int64_t> mix_cpu_ns_{0};
};

// One call into the sound services: the engine locked and brought up to date; music ends that
// were reached are posted when the session ends, outside the lock.
class Session {
  public:
    Session();
    explicit Session(std::shared_ptr<Engine> engine);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    Mixer& mixer() { return engine_->mixer(); }
    Engine& engine() { return *engine_; }

  private:
    std::shared_ptr<Engine> engine_;
    std::unique_lock<std::mutex> lock_;
};

void PostNotices(const std::vector<EndNotice>& notices);

namespace sdl {
// Opens the device and hooks engine's mixer to it; false (with one stderr line) when none opens.
bool OpenDevice(Engine* engine);
void CloseDevice();
}  // namespace sdl

}  // namespace platform::audio
