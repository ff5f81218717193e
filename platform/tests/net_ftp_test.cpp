// FtpSession ending its calls: no host, and a loopback server that never greets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/net/ftp.h"

namespace {

using platform::net::FtpAccount;
using platform::net::FtpSession;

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

}  // namespace
