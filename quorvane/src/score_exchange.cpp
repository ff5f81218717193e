#include "score_exchange.h"

#include <filesystem>

#include "log_writer.h"
#include "platform/fs.h"
#include "platform/profile.h"
#include "score_entries.h"
#include "score_file.h"
#include "settings_file.h"

namespace quorvane {
namespace {

constexpr const char* kRemoteName = "score.dat";
constexpr const char* kRemoteUpload = "score.dat.upload";
constexpr const char* kServerSection = "score_server";

platform::net::FtpAccount AccountFromSettings() {
    const std::string ini = SettingsFilePath();
    platform::net::FtpAccount account;
    account.host = platform::ReadProfileText(kServerSection, "HOST", "", 256, ini);
    account.port = platform::ReadProfileInt(kServerSection, "PORT", 21, ini);
    account.user = platform::ReadProfileText(kServerSection, "USER", "", 256, ini);
    account.password = platform::ReadProfileText(kServerSection, "PASS", "porvest6", 256, ini);
    return account;
}

bool ReadWhole(const std::string& path, std::string* contents) {
    return platform::ReadRecordFile(path, contents) == platform::RecordRead::kRead;
}

// The server's copy in a working file beside score.dat, its PlayCount raised by one.
bool PrepareCopy(const std::string& copy, const std::string& downloaded) {
    if (!platform::ReplaceRecordFile(copy, downloaded)) {
        return false;
    }
    if (platform::ReadProfileText("network", "PlayCount", "", 32, copy).empty()) {
        return true;
    }
    const int count = platform::ReadProfileInt("network", "PlayCount", 0, copy);
    return platform::WriteProfileText("network", "PlayCount", std::to_string(count + 1), copy);
}

}  // namespace

int ScoreExchange::Connect() {
    if (connected_) {
        LogWriter("二回接続しようとしました");
        return 1;
    }
    if (!session_.Connect(AccountFromSettings(), limits_)) {
        LogWriter("サーバーへの接続に失敗");
        return -2;
    }
    LogWriter("サーバーへの接続に成功しました");
    connected_ = true;
    return 0;
}

int ScoreExchange::Download() {
    if (!connected_) {
        LogWriter("スコアを取得しようとしましたが、サーバーに接続されていません");
        return -1;
    }
    const std::string local = ScoreFilePath();
    const std::string copy = local + ".download";
    std::string received;
    std::string prepared;
    if (!session_.Get(kRemoteName, &received) || !PrepareCopy(copy, received) ||
        !ReadWhole(copy, &prepared) || !platform::ReplaceRecordFile(local, prepared)) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        LogWriter("ローカルファイルの更新に失敗しました");
        return -2;
    }
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    LogWriter("ローカルスコアを更新しました");
    return 0;
}

int ScoreExchange::Upload(const std::function<void()>& idle) {
    if (!connected_) {
        LogWriter("アップロードしようとしましたが、サーバーに接続されていません");
        return -1;
    }
    const std::string local = ScoreFilePath();
    std::string mine;
    if (!ReadWhole(local, &mine)) {
        LogWriter("スコアファイルがローカルに見つかりません");
        return -1;
    }
    const std::string copy = local + ".upload";
    std::error_code ignored;
    std::string received;
    std::string merged;
    if (!session_.Get(kRemoteName, &received) || !PrepareCopy(copy, received)) {
        std::filesystem::remove(copy, ignored);
        LogWriter("ローカルファイルの更新に失敗しました");
        return -2;
    }
    LogWriter("ローカルスコアを更新しました");
    // This machine's scores win for the keys it holds; keys only the server has stay. Merged in
    // memory: a file write per key would cost a replace each.
    const bool read = ReadWhole(copy, &merged);
    platform::SetProfileValues(&merged, "score", SectionEntries(mine, "score"));
    idle();
    const bool sent = read && merged.size() <= platform::kRecordFileMaxBytes &&
                      session_.Put(kRemoteUpload, merged) &&
                      session_.Rename(kRemoteUpload, kRemoteName);
    std::filesystem::remove(copy, ignored);
    if (!sent || !platform::ReplaceRecordFile(local, merged)) {
        LogWriter("スコアのアップロードに失敗");
        return -2;
    }
    LogWriter("スコアは正常にアップロードされました");
    return 0;
}

int ScoreExchange::Disconnect() {
    if (!connected_) {
        LogWriter("サーバーと切断する必要はありません");
        return -1;
    }
    session_.Close();
    LogWriter("サーバーと切断しました");
    connected_ = false;
    return 0;
}

}  // namespace quorvane
