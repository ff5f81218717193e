/*
 * Keeps the start-up directory and the live launch settings as function-local statics, and builds
 * the custom.ini path from that directory. ReadSettingsFile fills every LaunchSettings field from
 * the [dialog] section, using its default where the key is missing. WriteSettingsFile writes back
 * only LOG and WINDOWMODE, in one call.
 */
#include "settings_file.h"

#include <cstring>
#include <string_view>

#include "platform/profile.h"

namespace quorvane {
namespace {

constexpr const char* kSection = "dialog";

std::string& Directory() {
    // The directory is built on first use, so it is already "." if it is read before
    // SetStartupDirectory runs.
    static std::string directory = ".";
    return directory;
}

template <std::size_t N>
void Text(const platform::ProfileFile& file, const char* key, std::string_view fallback,
          char (&field)[N]) {
    const std::string value = file.Text(kSection, key, fallback, N);
    // Zeroing the whole field first leaves the bytes after the copied text at zero, so the text is
    // always terminated.
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), value.size());  // at most N - 1 bytes
}

}  // namespace

LaunchSettings& LiveSettings() {
    static LaunchSettings settings;
    return settings;
}

void SetStartupDirectory(std::string directory) {
    // An empty directory falls back to ".", so the built paths never start with a bare "/".
    Directory() = directory.empty() ? "." : std::move(directory);
}

const std::string& StartupDirectory() {
    return Directory();
}

std::string SettingsFilePath() {
    return Directory() + "/custom.ini";
}

LaunchSettings ReadSettingsFile() {
    const platform::ProfileFile file = platform::ProfileFile::Read(SettingsFilePath());
    const auto Int = [&file](const char* key, std::int32_t fallback) {
        return file.Int(kSection, key, fallback);
    };
    LaunchSettings s;
    s.USE_JOYPAD = Int("USE_JOYPAD", 1);
    s.LOG = Int("LOG", 0);
    s.READ_SOUND = Int("READ_SOUND", 0);
    s.USE_3DSOUND = Int("USE_3DSOUND", 0);
    s.NETWORK = Int("NETWORK", 0);
    s.UPDATA_LOCAL = Int("UPDATA_LOCAL", 1);
    s.UPDATA_SERVER = Int("UPDATA_SERVER", 1);
    s.CHOSE_FTP = Int("CHOSE_FTP", 0);
    s.WINDOWMODE = Int("WINDOWMODE", 0);
    s.NETSTATE = Int("NETSTATE", 0);
    s.SLIDER_BGM = Int("SLIDER_BGM", 80);
    s.SLIDER_SE = Int("SLIDER_SE", 80);
    s.MAXPLAYER = Int("MAXPLAYER", 10);
    s.PORT = Int("PORT", 0);
    Text(file, "NAME", "def_name", s.NAME);
    Text(file, "HOST_NAME", "My Host", s.HOST_NAME);
    Text(file, "FTP_NAME", "", s.FTP_NAME);  // no built-in server
    Text(file, "FTP_USER", "kevo", s.FTP_USER);
    Text(file, "FTP_PASS", "bexa", s.FTP_PASS);
    Text(file, "IPADDRESS1", "0.0.0.0", s.IPADDRESS1);
    return s;
}

bool WriteSettingsFile(const LaunchSettings& settings) {
    // One replace: a save cut short never leaves the new LOG beside the old WINDOWMODE.
    return platform::WriteProfileValues(kSection,
                                        {{"LOG", std::to_string(settings.LOG)},
                                         {"WINDOWMODE", std::to_string(settings.WINDOWMODE)}},
                                        SettingsFilePath());
}

}  // namespace quorvane
