#include "log_writer.h"

#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "platform/text/encoding.h"
#include "platform/window.h"

namespace quorvane {
namespace {

constexpr std::size_t kLineLimit = 253;

std::FILE*& LogFile() {
    static std::FILE* file = nullptr;
    return file;
}

void WriteRaw(std::string_view utf8) {
    const std::string bytes = platform::text::Utf8ToCp932(utf8);
    std::fwrite(bytes.data(), 1, bytes.size(), LogFile());
}

}  // namespace

void OpenLog(const LaunchSettings& settings) {
    CloseLog();
    if (settings.LOG != 1) {
        return;
    }
    LogFile() = std::fopen("Log.txt", "wb");
    if (LogFile() == nullptr) {
        platform::MessageBox(nullptr, "ログの記録に失敗しました", "error", platform::kMbOk);
        return;
    }
    WriteRaw("Quorvane ver1.01\n");
    WriteRaw("ログ記録を開始します\n");
    std::fflush(LogFile());
}

void LogWriter(std::string_view text) {
    if (LogFile() == nullptr) {
        return;
    }
    std::string bytes = platform::text::Utf8ToCp932(text);
    bytes.resize(platform::text::Cp932Prefix(bytes, kLineLimit));
    bytes += " \n";
    std::fwrite(bytes.data(), 1, bytes.size(), LogFile());
    std::fflush(LogFile());  // a crash keeps every line written so far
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
