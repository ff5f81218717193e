/*
 * Reads and writes values in private-profile text files. ProfileFile parses the text once into a
 * map keyed by lower-cased section and key. It keeps only the first section of each name and the
 * first line of each key in it, as FindKey does for single lookups. Int and Text interpret a found
 * string or fall back to a default. Writes read the current file, stop when ReadForWrite refuses
 * it, rewrite the text through the profile update helpers and replace the file whole.
 */
#include "platform/profile.h"

#include <set>

#include "fs/record_file.h"
#include "platform/fs.h"
#include "profile/profile_lines.h"
#include "profile/profile_update.h"

namespace platform {
namespace {

std::string KeyOf(std::string_view section, std::string_view key) {
    // A newline joins the parts because no parsed name can contain one, so two different pairs
    // never share a map key.
    return profile::Lowered(profile::Trim(section)) + "\n" + profile::Lowered(profile::Trim(key));
}

std::size_t Utf8Boundary(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) {
        return text.size();
    }
    // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut falls between characters; e.g.
    // "é" is two bytes, and a limit of 1 gives 0.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) {
        --limit;
    }
    return limit;
}

}  // namespace

bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string* value) {
    const profile::KeyPlace place = profile::FindKey(contents, section, key);
    if (!place.key_found) {
        return false;
    }
    value->assign(place.value);
    return true;
}

ProfileFile ProfileFile::Read(std::string_view path) {
    std::string contents;
    // The read's result is not checked; whatever contents it leaves are parsed.
    ReadRecordFile(path, &contents);
    return ProfileFile(contents);
}

ProfileFile::ProfileFile(std::string_view contents) {
    std::set<std::string> sections;
    bool counted = false;  // in the first section of its name
    std::string section;
    for (std::size_t pos = 0; pos < contents.size();) {
        const profile::Line line = profile::LineAt(contents, pos);
        pos = line.end;
        const std::string_view text = contents.substr(line.begin, line.text_end - line.begin);
        std::string_view name;
        std::string_view key;
        std::string_view value;
        // A repeated section name turns counted off, so its lines are skipped; keys above the
        // first header are skipped too, as counted starts false.
        if (profile::SectionName(text, &name)) {
            section = profile::Lowered(name);
            counted = sections.insert(section).second;
        } else if (counted && profile::KeyValue(text, &key, &value)) {
            // try_emplace keeps the first value when a key repeats in a section.
            values_.try_emplace(section + "\n" + profile::Lowered(key), value);
        }
    }
}

const std::string* ProfileFile::Find(std::string_view section, std::string_view key) const {
    const auto it = values_.find(KeyOf(section, key));
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t ProfileFile::Int(std::string_view section, std::string_view key,
                              std::int32_t default_value) const {
    const std::string* found = Find(section, key);
    if (found == nullptr || found->empty()) {
        return default_value;
    }
    const std::string& value = *found;
    std::size_t pos = 0;
    bool negative = false;
    // An optional sign, then leading digits up to the first other character: "12ab" gives 12,
    // while "x" and "-" give 0, not the default.
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        pos = 1;
    }
    std::uint32_t result = 0;
    for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos) {
        result = result * 10u + static_cast<std::uint32_t>(value[pos] - '0');
    }
    if (negative) {
        // The arithmetic is unsigned, so it wraps modulo 2^32: "4294967297" gives 1, and "-5"
        // comes back as -5 through the cast.
        result = 0u - result;
    }
    return static_cast<std::int32_t>(result);
}

std::string ProfileFile::Text(std::string_view section, std::string_view key,
                              std::string_view default_value, std::size_t buffer_size) const {
    if (buffer_size == 0) {
        return std::string();
    }
    const std::string* found = Find(section, key);
    std::string value(found != nullptr ? std::string_view(*found) : default_value);
    // buffer_size counts a terminating byte: with 4, "abcdef" becomes "abc".
    value.resize(Utf8Boundary(value, buffer_size - 1));
    return value;
}

std::int32_t ReadProfileInt(std::string_view section, std::string_view key,
                            std::int32_t default_value, std::string_view path) {
    return ProfileFile::Read(path).Int(section, key, default_value);
}

std::string ReadProfileText(std::string_view section, std::string_view key,
                            std::string_view default_value, std::size_t buffer_size,
                            std::string_view path) {
    return ProfileFile::Read(path).Text(section, key, default_value, buffer_size);
}

void SetProfileValues(std::string* contents, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
    *contents = profile::UpdateProfileMany(*contents, section, entries);
}

namespace {

// The file's contents for a write; false (said on stderr) when it must not be replaced: it is
// there but unreadable, or over the bound, so it read as absent.
bool ReadForWrite(std::string_view path, std::string* contents) {
    return !RecordFileKept(path, ReadRecordFile(path, contents));
}

}  // namespace

bool WriteProfileText(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view path) {
    std::string contents;
    std::string updated;
    return ReadForWrite(path, &contents) &&
           profile::UpdateProfile(contents, section, key, value, &updated) &&
           ReplaceRecordFile(path, updated);
}

bool WriteProfileValues(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& entries,
                        std::string_view path) {
    // Every entry is checked first, so one that would not read back stops the write before the
    // file is read or touched.
    for (const auto& [key, value] : entries) {
        if (!profile::ReadsBackAsWritten(section, key, value)) {
            return false;
        }
    }
    std::string contents;
    if (!ReadForWrite(path, &contents)) {
        return false;
    }
    SetProfileValues(&contents, section, entries);
    return ReplaceRecordFile(path, contents);
}

}  // namespace platform
