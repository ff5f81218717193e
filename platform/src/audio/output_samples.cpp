#include "audio/output_samples.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace platform::audio {
namespace {

// Unmaps the pages a finished sound's samples live in.
struct Unmap {
    std::size_t bytes;
    void operator()(const void* address) const { munmap(const_cast<void*>(address), bytes); }
};

std::size_t WholePages(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

OutputSamples::OutputSamples(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) {
        return;
    }
    // Address space only: the kernel gives a page when a sample is first written to it.
    const std::size_t bytes = WholePages(capacity * sizeof(std::int16_t));
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) {
        ok_ = false;
        capacity_ = 0;
        return;
    }
    samples_ = static_cast<std::int16_t*>(mapped);
    mapped_bytes_ = bytes;
}

OutputSamples::~OutputSamples() {
    Release();
}

void OutputSamples::Release() {
    if (samples_ != nullptr) {
        munmap(samples_, mapped_bytes_);
        samples_ = nullptr;
        mapped_bytes_ = 0;
    }
}

std::span<std::int16_t> OutputSamples::Room() {
    return samples_ == nullptr ? std::span<std::int16_t>()
                               : std::span(samples_ + size_, capacity_ - size_);
}

void OutputSamples::Wrote(std::size_t count) {
    size_ += std::min(count, capacity_ - size_);
}

SoundPtr OutputSamples::Finish(std::size_t count) {
    count = std::min(count, capacity_);
    if (count == 0) {
        Release();
        return std::make_shared<const Sound>(std::vector<std::int16_t>());
    }
    const std::size_t kept = WholePages(count * sizeof(std::int16_t));
    if (kept < mapped_bytes_) {
        munmap(reinterpret_cast<std::uint8_t*>(samples_) + kept, mapped_bytes_ - kept);
    }
    // A fresh mapping reads as zeros: samples never written are silence.
    const std::span<const std::int16_t> samples(samples_, count);
    samples_ = nullptr;  // the storage below owns the pages from here on
    mapped_bytes_ = 0;
    capacity_ = 0;
    size_ = 0;
    std::shared_ptr<const void> storage(static_cast<const void*>(samples.data()), Unmap{kept});
    return std::make_shared<const Sound>(samples, std::move(storage));
}

}  // namespace platform::audio
