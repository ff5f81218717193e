#pragma once
// Private-profile (.ini) files with the Windows meaning: sections in [brackets], "key=value"
// lines, names compared without case, spaces around names and values trimmed; only the first
// section of a name counts, and a key's first line in it. A missing file, section or key reads
// as the caller's default, and so does a file that cannot be read or is over
// kRecordFileMaxBytes (said on stderr as ReadRecordFile says it), which no write replaces. Paths
// are game paths (fs.h).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A profile read and parsed once, for many lookups with the meaning of the readers below.
class ProfileFile {
  public:
    // The file at path, read once with ReadRecordFile.
    static ProfileFile Read(std::string_view path);
    // Contents already in memory.
    explicit ProfileFile(std::string_view contents);

    // As ReadProfileInt and ReadProfileText.
    std::int32_t Int(std::string_view section, std::string_view key,
                     std::int32_t default_value) const;
    std::string Text(std::string_view section, std::string_view key, std::string_view default_value,
                     std::size_t buffer_size) const;

  private:
    const std::string* Find(std::string_view section, std::string_view key) const;

    std::map<std::string, std::string> values_;  // "section\nkey" in lower case -> trimmed value
};

// The value read as an integer: optional sign, then decimal digits up to the first other
// character (32-bit wrap); a value without digits gives 0. A missing or empty value gives
// default_value.
std::int32_t ReadProfileInt(std::string_view section, std::string_view key,
                            std::int32_t default_value, std::string_view path);

// The value (or default_value when missing) as a buffer of buffer_size bytes would hold it:
// at most buffer_size - 1 bytes, cut at a UTF-8 character boundary.
std::string ReadProfileText(std::string_view section, std::string_view key,
                            std::string_view default_value, std::size_t buffer_size,
                            std::string_view path);

// Sets key=value. Creates the file and the section when missing; replaces the key's first
// line in its section, or appends the key after the section's last entry; every other line
// keeps its bytes. New lines end as the file's first line does (CR LF for a new file). The file
// is replaced atomically. Refused (false, file unchanged), so that every write reads back as
// written (names and value trimmed): a line break in any name or value, '=' in the key, ']' in
// the section, an empty key or section, a key starting with '[' when the line would hold a ']'
// (it would read as a section header); a file over the size bound, or one the write would take
// over it; a file that is there but unreadable. A refused or failed file is said on stderr
// (ReplaceFileAtomically in fs.h).
bool WriteProfileText(std::string_view section, std::string_view key, std::string_view value,
                      std::string_view path);

// WriteProfileText for several keys of one section in one replace of the file (SetProfileValues
// on its contents): the file holds all the new values or none. Refused as a whole, the file
// unchanged, when any entry would be refused, or for the file reasons WriteProfileText gives.
bool WriteProfileValues(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& entries,
                        std::string_view path);

// WriteProfileText for many keys of one section on contents in memory, in one pass: contents
// as those writes in order would leave them (a key given twice takes its last value; entries a
// write would refuse are skipped). The size bound is the caller's to check before writing.
void SetProfileValues(std::string* contents, std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& entries);

// One key looked up in one pass over contents in memory, the way the writers find the line they
// replace; the fuzz targets check ProfileFile's reading against it. Returns false when the
// section or key is missing; value is the trimmed text.
bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string* value);

}  // namespace platform
