// FtpSession ending its calls: no host, a loopback server that never greets, and downloads held
// to the record bound on a pyftpdlib server on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "loopback_server.h"
#include "platform/fs.h"
#include "platform/net/ftp.h"

namespace {

using platform::net::FtpAccount;
using platform::net::FtpSession;

// Serves folder to user "u", password "p", at a free loopback port.
constexpr const char* kFtpServerScript =
    "import sys\n"
    "from pyftpdlib.authorizers import DummyAuthorizer\n"
    "from pyftpdlib.handlers import FTPHandler\n"
    "from pyftpdlib.servers import FTPServer\n"
    "a = DummyAuthorizer(); a.add_user('u', 'p', sys.argv[1], perm='elr')\n"
    "FTPHandler.authorizer = a\n"
    "s = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
    "print(s.socket.getsockname()[1], flush=True)\n"
    "s.serve_forever()\n";

TEST(FtpSession, EmptyOrMalformedHostFailsWithoutConnecting) {
    for (const char* host : {"", "a/b", "user@host", "h\r\nUSER x"}) {
        FtpSession session;
        EXPECT_FALSE(session.Connect(FtpAccount{host, 21, "u", "p"})) << host;
        EXPECT_FALSE(session.Connected());
    }
    FtpSession idle;
    std::string contents;
    EXPECT_FALSE(idle.Get("score.dat", &contents));
    EXPECT_FALSE(idle.Put("score.dat", "x"));
    EXPECT_FALSE(idle.Rename("a", "b"));
}

TEST(FtpSession, SilentServerEndsTheConnectAfterTheStallLimit) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);  // connections queue; no greeting ever comes
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    FtpSession session;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.Connect(FtpAccount{"127.0.0.1", ntohs(address.sin_port), "u", "secret"},
                                 {.connect_timeout_seconds = 2, .stall_seconds = 2}));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(1));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(session.LastError().find("secret"), std::string::npos);
    close(listener);
}

// A file at the bound arrives whole; one byte more and the transfer is stopped and fails, the
// caller's string untouched.
TEST(FtpSession, DownloadsAreHeldToTheRecordBound) {
    const std::size_t max = platform::kRecordFileMaxBytes;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("net_ftp_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "at.dat", std::ios::binary) << std::string(max, 'a');
    std::ofstream(folder / "over.dat", std::ios::binary) << std::string(max + 1, 'o');
    {
        LoopbackServer server({"-c", kFtpServerScript, folder.string()});
        ASSERT_GT(server.Port(), 0);
        FtpSession session;
        ASSERT_TRUE(session.Connect(FtpAccount{"127.0.0.1", server.Port(), "u", "p"}));
        std::string contents = "before";
        EXPECT_FALSE(session.Get("over.dat", &contents));
        EXPECT_EQ(contents, "before");
        EXPECT_FALSE(session.LastError().empty());
        ASSERT_TRUE(session.Get("at.dat", &contents));  // the session goes on
        EXPECT_TRUE(contents == std::string(max, 'a'));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
