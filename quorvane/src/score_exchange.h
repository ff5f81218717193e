#pragma once
// The exchange of score.dat with the score server over FTP. The server and account are read
// from custom.ini's [score_server] section (HOST, PORT, USER, PASS) when connecting; with no
// HOST there is no server and connecting fails without touching the network.
#include <functional>

#include "platform/net/ftp.h"

namespace quorvane {

class ScoreExchange {
  public:
    // 0 connected, 1 already connected, -2 no connection or login.
    int Connect();
    // The server's score.dat replaces the local one once wholly received, and its
    // [network] PlayCount goes up by one. 0, -1 not connected, -2 failed (local file untouched).
    int Download();
    // Downloads, writes this machine's [score] entries into the downloaded copy (local wins
    // for the keys it holds), keeps that as the local file and sends it. idle runs between
    // download and send. 0, -1 not connected or no local file, -2 failed.
    int Upload(const std::function<void()>& idle);
    int Disconnect();
    bool Connected() const { return connected_; }

    // Limits for tests of a server that never answers.
    void SetLimits(const platform::net::FtpLimits& limits) { limits_ = limits; }

  private:
    platform::net::FtpSession session_;
    platform::net::FtpLimits limits_;
    bool connected_ = false;
};

}  // namespace quorvane
