// The score exchange against a pyftpdlib server on 127.0.0.1 that each test starts with its
// own folder and account.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine_harness.h"
#include "loopback_server.h"
#include "platform/fs.h"
#include "platform/profile.h"
#include "platform/text/encoding.h"
#include "settings_file.h"

namespace quorvane::testing {
namespace {

// Both go to the server and into custom.ini; the tests check the password never appears in the log
// or in printed output.
constexpr const char* kUser = "scorer";
constexpr const char* kPassword = "s3cret-Pw9";

// Serves folder; drop_after > 0 cuts every data connection after that many bytes.
std::unique_ptr<LoopbackServer> FtpServer(const std::string& folder, int drop_after) {
    // Script, served folder, user and password, then an optional byte count after which data
    // connections are cut.
    std::vector<std::string> args = {std::string(GAME_SOURCE_DIR) + "/tests/ftp_server.py", folder,
                                     kUser, kPassword};
    if (drop_after > 0) {
        args.push_back(std::to_string(drop_after));
    }
    return std::make_unique<LoopbackServer>(args);
}

class ScoreExchangeTest : public EngineHarness {
  protected:
    void SetUp() override {
        EngineHarness::SetUp();
        Init();
        // The engine works from the test folder, so the relative custom.ini and score.dat the
        // tests write are the ones it uses.
        SetStartupDirectory(Dir().string());
        std::filesystem::create_directories("server");
        // A subfolder keeps the server's score.dat apart from the local one of the same name.
        server_dir = (Dir() / "server").string();
    }
    void TearDown() override {
        // The server process stops before the harness removes the folder it serves.
        server.reset();
        EngineHarness::TearDown();
    }
    void StartServer(int drop_after = 0) {
        server = FtpServer(server_dir, drop_after);
        ASSERT_GT(server->Port(), 0);
        // StartServer always writes the matching password, so a test that wants a wrong one calls
        // Configure afterwards, as WrongPasswordNoServerAndNoHostFail does.
        Configure(server->Port(), kPassword);
    }
    void Configure(int port, const std::string& password) {
        WriteFile("custom.ini", "[score_server]\nHOST=127.0.0.1\nPORT=" + std::to_string(port) +
                                    "\nUSER=" + kUser + "\nPASS=" + password + "\n");
    }
    // The log is closed so everything written is in the file; after this, later logging needs
    // OpenLog, as UploadWithoutLocalFileOrServerFile does.
    std::string Log() {
        CloseLog();
        return ReadFile("Log.txt");
    }
    static bool Has(const std::string& log, const char* utf8) {
        // The log holds CP932 text, so the UTF-8 literal is converted before the search.
        return log.find(platform::text::Utf8ToCp932(utf8)) != std::string::npos;
    }
    std::string ServerFile() { return ReadFile(server_dir + "/score.dat"); }

    std::string server_dir;
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(ScoreExchangeTest, ConnectTwiceThenDisconnect) {
    StartServer();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Return codes: 0 on the first connect, 1 when already connected, 0 on disconnect, -1 when
    // there is nothing to disconnect.
    EXPECT_EQ(engine->ConnectScoreServer(), 0);
    EXPECT_EQ(engine->ConnectScoreServer(), 1);
    EXPECT_EQ(engine->DisconnectScoreServer(), 0);
    EXPECT_EQ(engine->DisconnectScoreServer(), -1);
    const std::string printed =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "サーバーへの接続に成功しました"));
    EXPECT_TRUE(Has(log, "二回接続しようとしました"));
    EXPECT_TRUE(Has(log, "サーバーと切断しました"));
    EXPECT_TRUE(Has(log, "サーバーと切断する必要はありません"));
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    EXPECT_EQ(printed.find(kPassword), std::string::npos);
}

TEST_F(ScoreExchangeTest, WrongPasswordNoServerAndNoHostFail) {
    StartServer();
    Configure(server->Port(), "wrong");
    // Each failure to connect returns -2: a wrong password, a port with nothing listening, and an
    // empty custom.ini.
    EXPECT_EQ(engine->ConnectScoreServer(), -2);
    const int port = server->Port();
    // The port is kept after the server stops, so the next attempt is refused there and must give
    // up within 11 seconds.
    server.reset();
    Configure(port, kPassword);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->ConnectScoreServer(), -2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(11));
    WriteFile("custom.ini", "");  // no server configured
    EXPECT_EQ(engine->ConnectScoreServer(), -2);
    EXPECT_TRUE(Has(Log(), "サーバーへの接続に失敗"));
}

TEST_F(ScoreExchangeTest, TransfersWhileDisconnectedTouchNothing) {
    WriteFile("score.dat", "[score]\na=1\n");
    // Without a connection both transfers return -1 at once.
    EXPECT_EQ(engine->UploadScores(), -1);
    EXPECT_EQ(engine->DownloadScores(), -1);
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "アップロードしようとしましたが、サーバーに接続されていません"));
    EXPECT_TRUE(Has(log, "スコアを取得しようとしましたが、サーバーに接続されていません"));
}

TEST_F(ScoreExchangeTest, DownloadReplacesLocalAndCountsThePlay) {
    StartServer();
    WriteFile(server_dir + "/score.dat", "[score]\ns1=700\ns1_name=far\n[network]\nPlayCount=4\n");
    WriteFile("score.dat", "[score]\ns1=100\n");
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    EXPECT_EQ(engine->DownloadScores(), 0);
    EXPECT_EQ(engine->ReadScore("s1"), 700);
    EXPECT_EQ(engine->ReadScoreName("s1"), "far");
    // The server's PlayCount of 4 arrives locally as 5, so a download counts one play.
    EXPECT_EQ(platform::ReadProfileInt("network", "PlayCount", -1, "score.dat"), 5);
    EXPECT_TRUE(Has(Log(), "ローカルスコアを更新しました"));
}

TEST_F(ScoreExchangeTest, UploadMergesBothSides) {
    StartServer();
    WriteFile(server_dir + "/score.dat",
              "[score]\ns1=700\ns1_name=far\ns2=50\ns2_name=them\n[network]\nPlayCount=4\n");
    WriteFile("score.dat", "[score]\ns1=900\ns1_name=me\ns3=30\ns3_name=me\n");
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(engine->UploadScores(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find(kPassword), std::string::npos);
    const std::string sent = ServerFile();
    // After upload the server copy and the local file hold the same merged text; PlayCount goes
    // from 4 to 5 here as well.
    EXPECT_EQ(ReadFile("score.dat"), sent);
    EXPECT_EQ(engine->ReadScore("s1"), 900);  // local wins
    EXPECT_EQ(engine->ReadScoreName("s1"), "me");
    EXPECT_EQ(engine->ReadScore("s2"), 50);  // server-only kept
    EXPECT_EQ(engine->ReadScore("s3"), 30);  // local-only added
    EXPECT_EQ(platform::ReadProfileInt("network", "PlayCount", -1, "score.dat"), 5);
    // No .upload file may be left in the server folder after a good upload.
    EXPECT_FALSE(std::filesystem::exists(server_dir + "/score.dat.upload"));
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "スコアは正常にアップロードされました"));
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

TEST_F(ScoreExchangeTest, UploadWithoutLocalFileOrServerFile) {
    StartServer();
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    // With no local score.dat the upload returns -1 before anything is sent.
    EXPECT_EQ(engine->UploadScores(), -1);
    EXPECT_TRUE(Has(Log(), "スコアファイルがローカルに見つかりません"));
    OpenLog([] {
        LaunchSettings s;
        s.LOG = 1;
        return s;
    }());
    WriteFile("score.dat", "[score]\na=1\n");
    // A local file but no server copy to merge with gives -2, and neither side changes.
    EXPECT_EQ(engine->UploadScores(), -2);  // no server copy: nothing sent
    EXPECT_FALSE(std::filesystem::exists(server_dir + "/score.dat"));
    EXPECT_EQ(ReadFile("score.dat"), "[score]\na=1\n");
}

TEST_F(ScoreExchangeTest, DroppedTransfersLoseNoFile) {
    const std::string remote =
        "[score]\n" + std::string(200, '#') + "\ns1=700\n[network]\nPlayCount=4\n";
    const std::string local = "[score]\n" + std::string(200, ';') + "\ns1=900\n";
    WriteFile(server_dir + "/score.dat", remote);
    WriteFile("score.dat", local);
    StartServer(100);
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    EXPECT_EQ(engine->DownloadScores(), -2);
    EXPECT_EQ(ReadFile("score.dat"), local);
    EXPECT_EQ(engine->UploadScores(), -2);  // its download is cut
    EXPECT_EQ(ReadFile("score.dat"), local);
    EXPECT_EQ(ServerFile(), remote);
    EXPECT_TRUE(Has(Log(), "ローカルファイルの更新に失敗しました"));
}

// A server file over the record bound: the transfer stops there and both exchanges fail as a cut
// transfer does.
TEST_F(ScoreExchangeTest, AServerFileOverTheSizeBoundIsNotTaken) {
    std::string remote = "[score]\ns1=700\n";
    // Padding brings the file to exactly one byte over kRecordFileMaxBytes.
    remote += std::string(platform::kRecordFileMaxBytes + 1 - remote.size(), ';');
    const std::string local = "[score]\ns1=900\n";
    WriteFile(server_dir + "/score.dat", remote);
    WriteFile("score.dat", local);
    StartServer();
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    EXPECT_EQ(engine->DownloadScores(), -2);
    EXPECT_EQ(engine->UploadScores(), -2);
    EXPECT_EQ(ReadFile("score.dat"), local);
    EXPECT_TRUE(ServerFile() == remote);
    // The server folder still holds only score.dat, with no upload file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(server_dir),
                            std::filesystem::directory_iterator()),
              1);  // nothing uploaded
    EXPECT_TRUE(Has(Log(), "ローカルファイルの更新に失敗しました"));
}

TEST_F(ScoreExchangeTest, UploadCutHalfWayKeepsBothFiles) {
    // Downloads of this small file pass; the larger merged upload is cut.
    const std::string remote = "[score]\ns1=7\n";
    const std::string local = "[score]\nfiller=" + std::string(300, 'x') + "\ns1=900\n";
    WriteFile(server_dir + "/score.dat", remote);
    WriteFile("score.dat", local);
    StartServer(static_cast<int>(remote.size()) + 1);
    ASSERT_EQ(engine->ConnectScoreServer(), 0);
    EXPECT_EQ(engine->UploadScores(), -2);
    EXPECT_EQ(ReadFile("score.dat"), local);
    EXPECT_EQ(ServerFile(), remote);
    EXPECT_TRUE(Has(Log(), "スコアのアップロードに失敗"));
}

}  // namespace
}  // namespace quorvane::testing
