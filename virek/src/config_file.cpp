#include "config_file.h"

#include <cstdio>
#include <limits>

#include "platform/fs.h"

namespace virek {
namespace {

constexpr std::size_t kLineBuffer = 32;  // 31 characters and the terminator

// One read of a line reader with a 32-byte buffer: up to 31 characters, through the line feed
// when it comes first. Empty when nothing is left.
std::string_view ReadLine(std::string_view& rest) {
    std::size_t n = 0;
    while (n < rest.size() && n < kLineBuffer - 1) {
        if (rest[n++] == '\n') {
            break;
        }
    }
    std::string_view line = rest.substr(0, n);
    rest.remove_prefix(n);
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-(magnitude < kLimit ? magnitude : kLimit));
    }
    return static_cast<std::int32_t>(magnitude < kLimit ? magnitude : kLimit - 1);
}

Settings ParseSettings(std::string_view contents) {
    Settings settings;
    std::string_view rest = contents;
    settings.match_mode = ParseDecimal(ReadLine(rest));
    settings.computer_player = ParseDecimal(ReadLine(rest));
    return settings;
}

std::string FormatSettings(const Settings& settings) {
    char text[32];
    const int n =
        std::snprintf(text, sizeof text, "%d\n%d\n", settings.match_mode, settings.computer_player);
    return std::string(text, static_cast<std::size_t>(n));
}

Settings ReadSettingsFile(const char* path) {
    std::string contents;
    if (!platform::ReadRecordFile(path, &contents).ok()) {
        return {};  // missing, or said by the reader
    }
    return ParseSettingsFile(contents);
}

Settings ParseSettingsFile(std::string_view bytes) {
    bytes = bytes.substr(0, kSettingsFileReadMax);
    // Text mode: a carriage return before a line feed is not part of the line.
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            text.push_back(bytes[i]);
        }
    }
    return ParseSettings(text);
}

bool WriteSettingsFile(const Settings& settings, const char* path) {
    return platform::ReplaceRecordFile(path, FormatSettings(settings));
}

}  // namespace virek
