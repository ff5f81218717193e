#include "fs/replace_temporaries.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string_view>
#include <utility>

#include "fs/stale_temporaries.h"

namespace platform {
namespace {

constexpr std::size_t kUniqueSuffix = 6;   // the XXXXXX mkstemp fills in
constexpr std::size_t kPidDigitsMax = 10;  // any pid_t in decimal
constexpr std::string_view kMarker = ".tmp-";
constexpr std::size_t kHashDigits = 16;

// Bytes of a temporary's name that are not its stem: '.', the marker, the pid, '-', the suffix.
constexpr std::size_t kFixedBytes = 1 + kMarker.size() + kPidDigitsMax + 1 + kUniqueSuffix;

// FNV-1a: the same on every build, so any process finds the shortened names of another.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The part of a temporary's name that stands for <name> in a folder whose file names hold at
// most name_max bytes: the name itself, or its shortened form.
std::string TemporaryStem(const std::string& name, std::size_t name_max) {
    const std::size_t room = name_max > kFixedBytes ? name_max - kFixedBytes : 0;
    if (name.size() <= room) {
        return name;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hash(kHashDigits, '0');
    std::uint64_t h = NameHash(name);
    for (std::size_t i = kHashDigits; i-- > 0; h >>= 4) {
        hash[i] = kHex[h & 0xf];
    }
    std::size_t keep = room > 1 + kHashDigits ? room - 1 - kHashDigits : 0;
    // Cut between characters: a UTF-8 continuation byte is not where one begins.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80) {
        --keep;
    }
    return name.substr(0, keep) + "~" + hash;
}

std::size_t FolderNameMax(const std::string& dir) {
    const long max = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : NAME_MAX;
}

// The writer's pid when entry is "<prefix><pid>-XXXXXX", else 0.
pid_t WriterOf(std::string_view entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() + 1 + kUniqueSuffix || !entry.starts_with(prefix)) {
        return 0;
    }
    const std::size_t dash = entry.size() - kUniqueSuffix - 1;
    if (entry[dash] != '-') {
        return 0;
    }
    return ParsePid(entry.substr(prefix.size(), dash - prefix.size()));
}

}  // namespace

ReplaceTemporaries::ReplaceTemporaries(std::string dir, const std::string& name)
    : dir_(std::move(dir)),
      prefix_("." + TemporaryStem(name, FolderNameMax(dir_)) + std::string(kMarker)) {}

std::string ReplaceTemporaries::Template() const {
    return dir_ + prefix_ + std::to_string(getpid()) + "-" + std::string(kUniqueSuffix, 'X');
}

void ReplaceTemporaries::RemoveStale() const {
    RemoveStaleTemporaries(dir_,
                           [this](std::string_view entry) { return WriterOf(entry, prefix_); });
}

}  // namespace platform
