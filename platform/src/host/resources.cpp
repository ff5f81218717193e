/*
 * Keeps a process-wide, mutex-guarded map from upper-cased resource names to byte spans, so
 * lookups ignore ASCII case. Registering a name again replaces its span. The table stores only
 * spans, so the registered bytes must outlive every lookup. FindResource returns an empty span for
 * an unknown name.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::string Folded(std::string_view name) {
    std::string key(name);
    // Each byte goes through unsigned char into toupper, and names that differ only in case, such
    // as "logo.bmp" and "LOGO.BMP", share one entry.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

struct Table {
    std::mutex mutex;
    std::map<std::string, std::span<const std::uint8_t>, std::less<>> entries;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void RegisterResources(std::span<const Resource> resources) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    for (const Resource& r : resources) {
        table.entries[Folded(r.name)] = std::span<const std::uint8_t>(r.data, r.size);
    }
}

std::span<const std::uint8_t> FindResource(std::string_view name) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    const auto it = table.entries.find(Folded(name));
    return it == table.entries.end() ? std::span<const std::uint8_t>() : it->second;
}

}  // namespace platform
