// FtpSession ending its calls: no host, a loopback server that never greets, downloads held to
// the record bound, and servers too slow for the call deadline or the minimum transfer rate, on
// a pyftpdlib server on 127.0.0.1.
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
using platform::net::FtpLimits;
using platform::net::FtpSession;

// Serves folder to user "u", password "p", at a free loopback port. A second argument makes it
// slow, each shape bounded so that a client without limits ends up with the whole file:
// "greet" greets 6 s late, "stall" sends the first 16 bytes of a download and then nothing for
// 6 s, "trickle" sends a download a byte each 0.2 s.
constexpr const char* kFtpServerScript =
    "import sys\n"
    "from pyftpdlib.authorizers import DummyAuthorizer\n"
    "from pyftpdlib.handlers import DTPHandler, FTPHandler\n"
    "from pyftpdlib.servers import FTPServer\n"
    "shape = sys.argv[2] if len(sys.argv) > 2 else ''\n"
    "class Control(FTPHandler):\n"
    "    def handle(self):\n"
    "        if shape == 'greet': self.call_later(6, FTPHandler.handle, self)\n"
    "        else: FTPHandler.handle(self)\n"
    "class Data(DTPHandler):\n"
    "    def send(self, data):\n"
    "        if shape not in ('stall', 'trickle'): return DTPHandler.send(self, data)\n"
    "        step = 1 if shape == 'trickle' else 16\n"
    "        sent = DTPHandler.send(self, data[:step])\n"
    "        if shape == 'trickle' or self.tot_bytes_sent == step:\n"
    "            self.del_channel()\n"
    "            self.call_later(0.2 if shape == 'trickle' else 6, self.add_channel,\n"
    "                            events=self.ioloop.WRITE)\n"
    "        return sent\n"
    "a = DummyAuthorizer(); a.add_user('u', 'p', sys.argv[1], perm='elr')\n"
    "Control.authorizer = a\n"
    "Control.dtp_handler = Data\n"
    "Control.use_sendfile = False\n"
    "s = FTPServer(('127.0.0.1', 0), Control)\n"
    "print(s.socket.getsockname()[1], flush=True)\n"
    "s.serve_forever()\n";

// A folder of files for the server, removed with the object.
class ServedFolder {
  public:
    explicit ServedFolder(const char* name)
        : path_(std::filesystem::temp_directory_path() /
                (std::string(name) + "_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ServedFolder() { std::filesystem::remove_all(path_); }
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    void Write(const char* name, const std::string& contents) const {
        std::ofstream(path_ / name, std::ios::binary) << contents;
    }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Limits with everything but the deadline and the rate out of reach of the slow servers.
FtpLimits Limits(int call_seconds, long min_bytes_per_second, int slow_seconds) {
    return {.connect_timeout_seconds = 60,
            .stall_seconds = 60,
            .call_seconds = call_seconds,
            .min_bytes_per_second = min_bytes_per_second,
            .slow_seconds = slow_seconds};
}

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
    ServedFolder folder("net_ftp_test");
    folder.Write("at.dat", std::string(max, 'a'));
    folder.Write("over.dat", std::string(max + 1, 'o'));
    LoopbackServer server({"-c", kFtpServerScript, folder.Path()});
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

// A server that accepts and says nothing until after the deadline: the connect fails, although
// the connect timeout is far off and the greeting would come.
TEST(FtpSession, LateGreetingEndsTheConnectAtTheDeadline) {
    ServedFolder folder("net_ftp_greet");
    LoopbackServer server({"-c", kFtpServerScript, folder.Path(), "greet"});
    ASSERT_GT(server.Port(), 0);
    FtpSession session;
    EXPECT_FALSE(
        session.Connect(FtpAccount{"127.0.0.1", server.Port(), "u", "p"}, Limits(2, 1, 60)));
    EXPECT_FALSE(session.Connected());
    EXPECT_FALSE(session.LastError().empty());
}

// Downloads from a prompt, a stalling and a trickling server (a 64-byte file, which the slow
// ones would deliver whole after 6 to 13 s): the slow ones fail by the deadline alone or by the
// minimum rate alone, and leave the caller's string alone; the prompt one passes both.
TEST(FtpSession, SlowDownloadsEndAtTheDeadlineOrTheMinimumRate) {
    struct Case {
        const char* shape;
        FtpLimits limits;
        bool received;
    };
    const Case cases[] = {
        {"", Limits(2, 64, 1), true},           // well within both
        {"stall", Limits(2, 1, 60), false},     // the deadline
        {"stall", Limits(60, 64, 2), false},    // 16 bytes, then none: under the rate
        {"trickle", Limits(2, 1, 60), false},   // the deadline
        {"trickle", Limits(60, 64, 2), false},  // 5 bytes a second: under the rate
    };
    const std::string file(64, 's');
    ServedFolder folder("net_ftp_slow");
    folder.Write("score.dat", file);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("shape \"") + c.shape + "\", deadline " +
                     std::to_string(c.limits.call_seconds) + " s");
        LoopbackServer server({"-c", kFtpServerScript, folder.Path(), c.shape});
        ASSERT_GT(server.Port(), 0);
        FtpSession session;
        ASSERT_TRUE(session.Connect(FtpAccount{"127.0.0.1", server.Port(), "u", "p"}, c.limits));
        std::string contents = "before";
        EXPECT_EQ(session.Get("score.dat", &contents), c.received);
        EXPECT_EQ(contents, c.received ? file : "before");
        EXPECT_EQ(session.LastError().empty(), c.received) << session.LastError();
    }
}

}  // namespace
