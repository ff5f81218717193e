/*
 * Exchanges score.dat over an FTP session. Connect reads the account from custom.ini and logs in,
 * and connected_ then gates Download, Upload and Disconnect. Download and Upload both fetch the
 * server copy and count one play in its [network] section. Upload then lays this machine's [score]
 * entries over that copy, sends it under a temporary name, renames it to score.dat and only then
 * replaces the local file with the same text.
 */
#include "score_exchange.h"

#include <cstdint>
#include <string>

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
    const platform::ProfileFile ini = platform::ProfileFile::Read(SettingsFilePath());
    platform::net::FtpAccount account;
    account.host = ini.Text(kServerSection, "HOST", "", 256);
    account.port = ini.Int(kServerSection, "PORT", 21);
    account.user = ini.Text(kServerSection, "USER", "", 256);
    account.password = ini.Text(kServerSection, "PASS", "porvest6", 256);
    return account;
}

bool ReadWhole(const std::string& path, std::string* contents) {
    return platform::ReadRecordFile(path, contents).ok();
}

// The server's copy with its [network] PlayCount, when it has one, raised by one: counted in
// memory, so the local file is written once.
std::string WithPlayCounted(const std::string& downloaded) {
    const platform::ProfileFile file(downloaded);
    // Text is used to check for the key because an empty text means it is absent, which Int alone
    // could not tell from a stored 0.
    if (file.Text("network", "PlayCount", "", 32).empty()) {
        return downloaded;
    }
    // The count is raised in unsigned arithmetic and printed as a signed 32-bit value, so
    // 2147483647 is written back as -2147483648.
    const auto count = static_cast<std::uint32_t>(file.Int("network", "PlayCount", 0));
    std::string counted = downloaded;
    platform::SetProfileValues(
        &counted, "network",
        {{"PlayCount", std::to_string(static_cast<std::int32_t>(count + 1u))}});
    return counted;
}

}  // namespace

int ScoreExchange::Connect() {
    // A second Connect keeps the current session and reports 1.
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
    std::string received;
    if (!session_.Get(kRemoteName, &received) ||
        !platform::ReplaceRecordFile(ScoreFilePath(), WithPlayCounted(received))) {
        LogWriter("ローカルファイルの更新に失敗しました");
        return -2;
    }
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
    std::string received;
    // The size is checked again after the merge, since the merge can add entries.
    if (!session_.Get(kRemoteName, &received) || received.size() > platform::kRecordFileMaxBytes) {
        LogWriter("ローカルファイルの更新に失敗しました");
        return -2;
    }
    LogWriter("ローカルスコアを更新しました");
    // This machine's scores win for the keys it holds; keys only the server has stay. Merged in
    // memory, and the local file written once, after the send.
    std::string merged = WithPlayCounted(received);
    platform::SetProfileValues(&merged, "score", SectionEntries(mine, "score"));
    idle();
    // The short-circuit means Rename runs only after Put succeeded, and Put runs only when the
    // merged text fits.
    const bool sent = merged.size() <= platform::kRecordFileMaxBytes &&
                      session_.Put(kRemoteUpload, merged) &&
                      session_.Rename(kRemoteUpload, kRemoteName);
    // The local file is written only after a successful send, so a failed send leaves it as it
    // was.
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
