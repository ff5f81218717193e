// libFuzzer entry: a private-profile write on arbitrary file contents. Input: section, key, value,
// a second section and key, each ended by NUL, then the contents. A write that is not refused
// reads back as the trimmed value, leaves the second lookup as it was (unless it names the same
// key), and writing it again changes nothing. Setting the first key, the second key and the first
// key again in one pass gives what the three writes in order give.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "profile/profile_lines.h"
#include "profile/profile_update.h"

namespace {

std::string_view Field(std::string_view* input) {
    const std::size_t end = input->find('\0');
    const std::string_view field = input->substr(0, end);
    input->remove_prefix(end == std::string_view::npos ? input->size() : end + 1);
    return field;
}

bool Lookup(std::string_view contents, std::string_view section, std::string_view key,
            std::string* value) {
    value->clear();
    return platform::FindProfileValue(contents, section, key, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace profile = platform::profile;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view section = Field(&input);
    const std::string_view key = Field(&input);
    const std::string_view value = Field(&input);
    const std::string_view other_section = Field(&input);
    const std::string_view other_key = Field(&input);
    const std::string_view contents = input;

    const std::vector<std::pair<std::string, std::string>> entries = {
        {std::string(key), std::string(value)},
        {std::string(other_key), std::string(other_key)},
        {std::string(key), std::string(value)}};
    std::string in_order(contents);
    for (const auto& [k, v] : entries) {
        std::string next;
        if (profile::UpdateProfile(in_order, section, k, v, &next)) {
            in_order = std::move(next);
        }
    }
    if (profile::UpdateProfileMany(contents, section, entries) != in_order) {
        std::abort();
    }

    std::string written;
    if (!profile::UpdateProfile(contents, section, key, value, &written)) {
        return 0;
    }
    std::string read;
    if (!Lookup(written, section, key, &read) || read != profile::Trim(value)) {
        std::abort();
    }
    const bool same_key =
        profile::EqualNoCase(profile::Trim(section), profile::Trim(other_section)) &&
        profile::EqualNoCase(profile::Trim(key), profile::Trim(other_key));
    if (!same_key) {
        std::string before;
        std::string after;
        const bool found_before = Lookup(contents, other_section, other_key, &before);
        const bool found_after = Lookup(written, other_section, other_key, &after);
        if (found_before != found_after || before != after) {
            std::abort();
        }
    }
    std::string again;
    if (!profile::UpdateProfile(written, section, key, value, &again) || again != written) {
        std::abort();
    }
    return 0;
}
