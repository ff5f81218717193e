/*
 * Keeps one process-wide log file handle and writes CP932-converted lines to it, flushing after
 * every write. OpenLog must run first; until then, or after CloseLog, LogWriter does nothing and
 * LogIsOpen is false.
 */
#include "log_writer.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/fs.h"
#include "platform/message_box.h"
#include "platform/text/encoding.h"
#include "platform/window.h"

namespace quorvane {
namespace {

constexpr std::size_t kLineLimit = 253;
constexpr const char* kLogFile = "Log.txt";

std::FILE*& LogFile() {
    static std::FILE* file = nullptr;
    return file;
}

// Writes bytes and flushes them, so that a crash keeps every line written so far; a failed
// write (a full disk) is said.
void WriteBytes(const std::string& bytes) {
    // Cleared so that the errno read afterwards belongs to this write; if the library sets none,
    // EIO is reported instead.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), LogFile()) == bytes.size();
    if (std::fflush(LogFile()) != 0 || !written) {
        platform::ReportNotSaved(kLogFile,
                                 std::generic_category().message(errno != 0 ? errno : EIO));
    }
}

}  // namespace

void OpenLog(const LaunchSettings& settings) {
    // Closing first means a second OpenLog never leaves the earlier handle open, and a LOG other
    // than 1 ends with no log.
    CloseLog();
    if (settings.LOG != 1) {
        return;
    }
    LogFile() = platform::OpenLogFile(kLogFile);  // a failure is said there
    if (LogFile() == nullptr) {
        platform::MessageBox(nullptr, "ログの記録に失敗しました", "error", platform::kMbOk);
        return;
    }
    WriteBytes(platform::text::Utf8ToCp932("Quorvane ver1.01\nログ記録を開始します\n"));
}

void LogWriter(std::string_view text) {
    if (LogFile() == nullptr) {
        return;
    }
    std::string bytes = platform::text::Utf8ToCp932(text);
    bytes.resize(platform::text::Cp932Prefix(bytes, kLineLimit));
    // With the 253-byte cut, this keeps every line to at most 255 bytes.
    bytes += " \n";
    WriteBytes(bytes);
}

void CloseLog() {
    if (LogFile() != nullptr) {
        std::fclose(LogFile());
        LogFile() = nullptr;
    }
}

bool LogIsOpen() {
    return LogFile() != nullptr;
}

}  // namespace quorvane
