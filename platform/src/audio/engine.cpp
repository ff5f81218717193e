/*
 * Keeps one process-wide Engine behind g_open_mutex. Acquire opens it on first use with the back
 * end chosen by SelectBackend, which is SDL on an SDL host when the choice is automatic, and
 * CloseOutput tears it down. The SDL device drives mixing through RenderFromDevice, while on the
 * silent back end each Session advances the mixer to the host clock instead. A Session holds the
 * engine's mutex for one call and posts the collected end notices only after unlocking it.
 */
#include "audio/engine.h"

#include <ctime>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/message.h"
#include "platform/sdl_host.h"

namespace platform::audio {
namespace {

std::mutex g_open_mutex;
std::shared_ptr<Engine> g_engine;  // guarded by g_open_mutex
std::atomic<Backend> g_requested{Backend::kAuto};

std::int64_t ThreadCpuNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

std::shared_ptr<Engine> Engine::Acquire() {
    std::lock_guard lock(g_open_mutex);
    if (g_engine) {
        return g_engine;
    }
    Backend want = g_requested.load();
    if (want == Backend::kAuto) {
        want = dynamic_cast<SdlHost*>(&CurrentHost()) != nullptr ? Backend::kSdl : Backend::kSilent;
    }
    std::shared_ptr<Engine> engine(new Engine());
    // A failed open still keeps the engine, on the silent back end, and caches it, so later calls
    // do not retry the device.
    if (want == Backend::kSdl && sdl::OpenDevice(engine.get())) {
        engine->backend_ = Backend::kSdl;
    }
    g_engine = engine;
    return engine;
}

std::shared_ptr<Engine> Engine::IfOpen() {
    std::lock_guard lock(g_open_mutex);
    return g_engine;
}

Engine::~Engine() {
    if (backend_ == Backend::kSdl) {
        sdl::CloseDevice();
    }
}

void Engine::SyncToClock() {
    if (backend_ != Backend::kSilent) {
        return;
    }
    const std::uint32_t now = GetTime();
    if (!clock_started_) {
        clock_started_ = true;
        last_ms_ = now;
        return;
    }
    // Unsigned subtraction keeps the step right across a wrap of the 32-bit millisecond clock:
    // last 0xFFFFFFF0 and now 0x10 give 32 ms.
    elapsed_ms_ += static_cast<std::uint32_t>(now - last_ms_);
    last_ms_ = now;
    const std::uint64_t target = elapsed_ms_ * kOutputRate / 1000;
    if (target > frames_done_) {
        mixer_.Skip(static_cast<std::size_t>(target - frames_done_));
        frames_done_ = target;
    }
}

void Engine::RenderFromDevice(std::int16_t* out, std::size_t frames) {
    std::vector<EndNotice> notices;
    {
        std::lock_guard lock(mutex_);
        mixer_.Render(out, frames);
        notices = mixer_.TakeNotices();
    }
    PostNotices(notices);
    mix_cpu_ns_.store(ThreadCpuNanoseconds());
}

void PostNotices(const std::vector<EndNotice>& notices) {
    for (const EndNotice& n : notices) {
        PostMessage(n.window, n.message, 0, 0);
    }
}

Session::Session() : Session(Engine::Acquire()) {}

Session::Session(std::shared_ptr<Engine> engine)
    : engine_(std::move(engine)), lock_(engine_->mutex()) {
    engine_->SyncToClock();
}

Session::~Session() {
    const std::vector<EndNotice> notices = engine_->mixer().TakeNotices();
    lock_.unlock();
    PostNotices(notices);
}

void SelectBackend(Backend backend) {
    CloseOutput();
    g_requested.store(backend);
}

Backend ActiveBackend() {
    return Engine::Acquire()->backend();
}

void CloseOutput() {
    std::shared_ptr<Engine> engine;
    {
        std::lock_guard lock(g_open_mutex);
        // The engine is detached under g_open_mutex, so a later Acquire opens a fresh one while
        // this one is shut down.
        engine.swap(g_engine);
    }
    if (!engine) {
        return;
    }
    if (engine->backend_ == Backend::kSdl) {
        sdl::CloseDevice();
        engine->backend_ = Backend::kSilent;
    }
    std::lock_guard lock(engine->mutex_);
    engine->mixer_.StopAll();
}

void SetListenerOrientation(Vector3 front, Vector3 top) {
    Session session;
    session.mixer().SetListener(front, top);
}

}  // namespace platform::audio
