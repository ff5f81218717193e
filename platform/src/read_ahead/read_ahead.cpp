/*
 * Reads picture and sound files and opens fonts ahead of time on at most two low-priority
 * background threads, so that loaders later find pictures and sounds already decoded, found by
 * matching the exact file bytes. ReadAhead and ReadAheadFonts queue jobs under the cache mutex and
 * start workers. Each worker pops jobs, reads the whole file, puts the entry in the shared list
 * before decoding it outside the lock, and marks it done. TakePicture and TakeSound search that
 * list: a finished entry is removed and its result moved out, while an unfinished one is marked
 * unwanted so the worker drops it and the caller decodes itself.
 */
#include "platform/read_ahead.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/riff.h"
#include "platform/fs.h"
#include "read_ahead/read_ahead_cache.h"

namespace platform {
namespace {

constexpr std::size_t kMaxWorkers = 2;
// Empty files, files over 64 MiB and files whose size cannot be found make ReadWhole fail, so no
// entry is made for them.
constexpr long kMaxFileBytes = 64L * 1024 * 1024;

enum class Kind { kPicture, kSound, kFont };

struct Job {
    std::string path;
    Kind kind;
    text::FontRequest font;
};

// Shared through shared_ptr between a worker and Take; bytes is the lookup key, and done, wanted
// and the list membership change only under the cache mutex.
struct Entry {
    Kind kind;
    std::vector<std::uint8_t> bytes;
    bool done = false;
    bool wanted = true;  // false once a loader decoded the same bytes itself
    bool ok = false;
    image::Image picture;
    audio::SoundPtr sound;
};

// Decodes on a worker take nothing from the cache (a worker would wait for itself).
thread_local bool t_worker = false;

struct Cache {
    std::mutex mutex;
    std::deque<Job> jobs;
    std::list<std::shared_ptr<Entry>> entries;
    std::vector<std::thread> workers;
    std::size_t busy_workers = 0;
    bool stopping = false;
    std::atomic<bool> used{false};

    // Setting stopping makes each worker leave its loop at its next check under the lock; a worker
    // in the middle of a read or decode finishes it first, so join can wait for that.
    ~Cache() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            jobs.clear();
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>* out) {
    std::FILE* f = std::fopen(GamePath(path).c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // size > 0 also rejects the -1 that ftell returns on failure.
    ok = size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(static_cast<std::size_t>(size));
        ok = std::fread(out->data(), 1, out->size(), f) == out->size();
    }
    std::fclose(f);
    return ok;
}

// Only what DecodeSound turns into samples by itself; other kinds need the mixer's decoders.
bool PlainPcmWave(std::span<const std::uint8_t> file) {
    const auto wave = audio::ReadWaveFile(file);
    return wave && wave->format.format_tag == 1 &&
           (wave->format.bits_per_sample == 8 || wave->format.bits_per_sample == 16);
}

// A sound that is not 8- or 16-bit PCM WAVE keeps ok false, so Take reports no result and the
// loader decodes it itself.
void Decode(Entry& entry) {
    if (entry.kind == Kind::kPicture) {
        entry.ok = image::DecodeImage(entry.bytes.data(), entry.bytes.size(), &entry.picture);
    } else if (PlainPcmWave(entry.bytes)) {
        entry.ok = audio::DecodeSound(entry.bytes, &entry.sound) == audio::LoadStatus::kOk;
    }
}

void Work(Cache& cache) {
    t_worker = true;
    // Idle processor time only: the program's own threads go first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    std::unique_lock lock(cache.mutex);
    // The lock is held at every check of this condition; each path below locks again before
    // looping.
    while (!cache.stopping && !cache.jobs.empty()) {
        const Job job = cache.jobs.front();
        cache.jobs.pop_front();
        lock.unlock();
        // Font jobs only call text::Font::Open; nothing is stored in entries for them.
        if (job.kind == Kind::kFont) {
            text::Font::Open(job.font);
            lock.lock();
            continue;
        }
        auto entry = std::make_shared<Entry>();
        entry->kind = job.kind;
        const bool read = ReadWhole(job.path, &entry->bytes);
        lock.lock();
        if (!read) {
            continue;
        }
        // Listed before decoding, so a Take for the same bytes during the decode finds it and
        // clears wanted; the worker then removes it below instead of keeping a result nobody will
        // take.
        cache.entries.push_back(entry);
        lock.unlock();
        Decode(*entry);
        lock.lock();
        entry->done = true;
        if (!entry->wanted) {
            cache.entries.remove(entry);
        }
    }
    // busy_workers counts running loops, so a later StartWorkers starts only the difference; the
    // finished thread objects stay in workers until the destructor joins them.
    --cache.busy_workers;
}

template <typename MoveOut>
bool Take(Kind kind, std::span<const std::uint8_t> file, MoveOut move_out) {
    Cache& cache = TheCache();
    // The acquire load pairs with the release store in StartWorkers; until the first read-ahead,
    // loaders return here without taking the lock.
    if (t_worker || !cache.used.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard lock(cache.mutex);
    const auto it =
        std::find_if(cache.entries.begin(), cache.entries.end(), [&](const auto& entry) {
            // Only an entry with the same kind and byte-for-byte equal contents matches; one
            // already given up (wanted false) is skipped.
            return entry->kind == kind && entry->wanted && entry->bytes.size() == file.size() &&
                   std::memcmp(entry->bytes.data(), file.data(), file.size()) == 0;
        });
    if (it == cache.entries.end()) {
        return false;
    }
    const std::shared_ptr<Entry> entry = *it;
    if (!entry->done) {
        // Still under way on a worker that yields to the program: decoded by the caller.
        entry->wanted = false;
        return false;
    }
    // Removed whether or not the decode succeeded, so each entry answers one Take at most.
    cache.entries.erase(it);
    if (entry->ok) {
        move_out(*entry);
    }
    return entry->ok;
}

// Lock held. Workers end when no job is left; a later call starts new ones.
void StartWorkers(Cache& cache) {
    cache.used.store(true, std::memory_order_release);
    // hardware_concurrency may return 0, hence the floor of 1. With 8 cores, 5 jobs and no busy
    // workers: min(2, 8, 5) = 2 workers start; with 1 job only 1 does.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = std::min({kMaxWorkers, cores, cache.jobs.size()});
    while (cache.busy_workers < wanted) {
        ++cache.busy_workers;
        cache.workers.emplace_back([&cache] { Work(cache); });
    }
}

}  // namespace

void ReadAhead(std::vector<std::string> pictures, std::vector<std::string> sounds) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // In the order given, pictures first.
    for (std::string& path : pictures) {
        // The font member stays default-constructed for picture and sound jobs.
        cache.jobs.push_back({std::move(path), Kind::kPicture});
    }
    for (std::string& path : sounds) {
        cache.jobs.push_back({std::move(path), Kind::kSound});
    }
    StartWorkers(cache);
}

void ReadAheadFonts(std::vector<text::FontRequest> fonts) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    for (text::FontRequest& font : fonts) {
        cache.jobs.push_back({{}, Kind::kFont, std::move(font)});
    }
    StartWorkers(cache);
}

namespace read_ahead {

bool TakePicture(std::span<const std::uint8_t> file, image::Image* out) {
    return Take(Kind::kPicture, file, [&](Entry& entry) { *out = std::move(entry.picture); });
}

bool TakeSound(std::span<const std::uint8_t> file, audio::SoundPtr* out) {
    return Take(Kind::kSound, file, [&](Entry& entry) { *out = std::move(entry.sound); });
}

}  // namespace read_ahead
}  // namespace platform
