#pragma once
// config.txt: the match mode and the computer-player flag, one decimal number per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace virek {

inline constexpr const char* kConfigFileName = "config.txt";

struct Settings {
    std::int32_t match_mode = 0;       // MatchMode; other values are kept as read
    std::int32_t computer_player = 0;  // 1: the computer moves the blue paddle
};

// The C library's decimal conversion (leading blanks, a sign, digits; no number gives 0), with
// values beyond the 32-bit range saturated instead of overflowing.
std::int32_t ParseDecimal(std::string_view text);

// Two lines as a 31-character line reader takes them (a longer line is split); a line that is
// missing counts as 0.
Settings ParseSettings(std::string_view contents);
// The file's bytes as ReadSettingsFile takes them: the first kSettingsFileReadMax bytes, read in
// text mode (CR LF becomes LF), then ParseSettings.
inline constexpr std::size_t kSettingsFileReadMax = 256;
Settings ParseSettingsFile(std::string_view bytes);
std::string FormatSettings(const Settings& settings);

// Read as a record file (fs.h): a missing, unreadable or over-size file gives Festival without
// the computer player; an unreadable or over-size one is said in one line on stderr.
Settings ReadSettingsFile(const char* path = kConfigFileName);
// Replaces the file as a record file (fs.h): false, said on stderr, when it could not be written
// or the file there must be kept (unreadable, over the bound).
bool WriteSettingsFile(const Settings& settings, const char* path = kConfigFileName);

}  // namespace virek
