#pragma once
// An FTP session: log in once, then fetch, send and rename files over the same control
// connection. Passive mode, binary transfers. Every call blocks until it ends, and always ends:
// by its deadline at the latest, whatever it does in between (connecting again, logging in,
// commands, the transfer); connecting gives up sooner after the connect timeout, a server
// answer after the stall limit, a transfer slower than the minimum rate after the slow limit.
// The password only ever goes to the server.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::net {

struct FtpAccount {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
};

struct FtpLimits {
    int connect_timeout_seconds = 10;
    int stall_seconds = 30;  // waiting this long for a server answer ends a call
    int call_seconds = 30;   // the deadline of each call, from its start
    // A transfer moving fewer bytes a second than this for slow_seconds on end fails.
    long min_bytes_per_second = 256;
    int slow_seconds = 10;
};

class FtpSession {
  public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects and logs in; false when the host is empty, unreachable or refuses the account.
    bool Connect(const FtpAccount& account, const FtpLimits& limits = {});
    bool Connected() const;
    // The whole remote file (a name in the login directory); false on any failure, a transfer
    // cut short, or a file over kRecordFileMaxBytes (fs.h), whose transfer stops there.
    bool Get(std::string_view remote, std::string* contents);
    // Stores contents under the remote name; false unless the server confirmed all of it.
    bool Put(std::string_view remote, std::string_view contents);
    bool Rename(std::string_view from, std::string_view to);
    void Close();
    // libcurl's text for the last failure (never holds the password).
    const std::string& LastError() const { return error_; }

  private:
    struct Handle;
    // Runs the request set on the handle with what is left until deadline.
    bool Perform(std::chrono::steady_clock::time_point deadline);
    std::string Url(std::string_view remote) const;

    std::unique_ptr<Handle> handle_;
    FtpAccount account_;
    FtpLimits limits_;
    std::string error_;
};

}  // namespace platform::net
