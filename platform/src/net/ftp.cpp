/*
 * Runs FTP requests through one libcurl easy handle that FtpSession holds from a successful
 * Connect until Close or the next Connect. Connect stores the account and limits, sets the options
 * every request shares and logs in with a bodiless request on the login directory. Get, Put and
 * Rename reuse that handle: each sets its URL and per-request options, passes a deadline counted
 * from its own start to Perform, and clears its callbacks afterwards. Perform turns the time left
 * into a whole-request timeout and copies libcurl's message into error_ on failure.
 */
#include "platform/net/ftp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/fs.h"

namespace platform::net {
namespace {

using Clock = std::chrono::steady_clock;

// A call ends by its deadline, counted from its start, whatever requests it makes.
Clock::time_point Deadline(const FtpLimits& limits) {
    return Clock::now() + std::chrono::seconds(limits.call_seconds);
}

void GlobalInit() {
    static std::once_flag once;
    // libcurl's global setup must run before any easy handle is made and must not run
    // concurrently, so call_once runs it a single time however many sessions connect.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Downloads are record files: a transfer that passes their bound is stopped (returning less
// than was handed over makes libcurl end it with a write error).
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* received = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    // Written as a subtraction so it cannot overflow, since received never grows past
    // kRecordFileMaxBytes. Returning 0 for a non-empty chunk fails the transfer, and Get then
    // leaves the caller's string as it was.
    if (n > kRecordFileMaxBytes - received->size()) {
        return 0;
    }
    received->append(data, n);
    return n;
}

struct Source {
    std::string_view rest;
};

std::size_t Supply(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    // Copies as much of the rest as fits in libcurl's buffer and moves past it; once rest is empty
    // it returns 0, which libcurl takes as the end of the upload.
    const std::size_t n = std::min(size * count, source->rest.size());
    std::memcpy(buffer, source->rest.data(), n);
    source->rest.remove_prefix(n);
    return n;
}

// Names go into the URL as one path segment: anything but unreserved characters is escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // Example: a space becomes "%20" and '/' becomes "%2F", so a name stays one path segment.
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

struct FtpSession::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Handle() {
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
        }
    }
};

FtpSession::FtpSession() = default;
FtpSession::~FtpSession() = default;

std::string FtpSession::Url(std::string_view remote) const {
    std::string host = account_.host;
    // A host with ':' is taken as an IPv6 address and bracketed, so its colons are not read as the
    // port separator.
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    return "ftp://" + host + ":" + std::to_string(account_.port) + "/" + Escaped(remote);
}

bool FtpSession::Connect(const FtpAccount& account, const FtpLimits& limits) {
    // Dropping the old handle first means a failed Connect leaves the session unconnected.
    Close();
    const Clock::time_point deadline = Deadline(limits);
    // These characters would change how the URL splits into credentials, host, path or query, so
    // such a host is refused before anything is stored.
    if (account.host.empty() || account.host.find_first_of("/@?#[] \r\n") != std::string::npos) {
        error_ = "no server";
        return false;
    }
    GlobalInit();
    account_ = account;
    limits_ = limits;
    handle_ = std::make_unique<Handle>();
    handle_->curl = curl_easy_init();
    if (handle_->curl == nullptr) {
        handle_.reset();
        error_ = "no handle";
        return false;
    }
    CURL* c = handle_->curl;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, handle_->error);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_USERNAME, account_.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account_.password.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits_.connect_timeout_seconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(limits_.stall_seconds));
    // At least one byte a second keeps the low-speed check active, so a transfer that moves
    // nothing for slow_seconds is ended even when the configured minimum is zero.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, limits_.min_bytes_per_second));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.slow_seconds));
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    // Log in: an empty request on the login directory.
    curl_easy_setopt(c, CURLOPT_URL, Url("").c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    if (!Perform(deadline)) {
        handle_.reset();
        return false;
    }
    return true;
}

bool FtpSession::Connected() const {
    return handle_ != nullptr;
}

bool FtpSession::Perform(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Example: a deadline passed 5 ms ago gives left = -5 and the request is never sent.
    if (left <= 0) {
        error_ = "deadline passed";
        return false;
    }
    // Bounds everything this request does: connecting again, logging in, commands, transfer.
    curl_easy_setopt(handle_->curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    // Cleared so an empty libcurl message falls back to curl_easy_strerror instead of an earlier
    // request's text.
    handle_->error[0] = '\0';
    const CURLcode result = curl_easy_perform(handle_->curl);
    if (result != CURLE_OK) {
        error_ = handle_->error[0] != '\0' ? handle_->error : curl_easy_strerror(result);
        return false;
    }
    return true;
}

bool FtpSession::Get(std::string_view remote, std::string* contents) {
    if (handle_ == nullptr) {
        return false;
    }
    const Clock::time_point deadline = Deadline(limits_);
    CURL* c = handle_->curl;
    std::string received;
    curl_easy_setopt(c, CURLOPT_URL, Url(remote).c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    const bool ok = Perform(deadline);
    // The data pointer refers to a local string, so both are cleared before it goes out of scope.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    if (ok) {
        *contents = std::move(received);
    }
    return ok;
}

bool FtpSession::Put(std::string_view remote, std::string_view contents) {
    if (handle_ == nullptr) {
        return false;
    }
    const Clock::time_point deadline = Deadline(limits_);
    CURL* c = handle_->curl;
    Source source{contents};
    curl_easy_setopt(c, CURLOPT_URL, Url(remote).c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, Supply);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(contents.size()));
    const bool ok = Perform(deadline);
    // Reset so the next request on this handle is not an upload reading from the local source.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    return ok;
}

bool FtpSession::Rename(std::string_view from, std::string_view to) {
    // The names go raw onto the control connection as command arguments, not into the URL, so a CR
    // or LF would start another command.
    if (handle_ == nullptr || from.find_first_of("\r\n") != std::string_view::npos ||
        to.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    const Clock::time_point deadline = Deadline(limits_);
    CURL* c = handle_->curl;
    curl_slist* commands = nullptr;
    commands = curl_slist_append(commands, ("RNFR " + std::string(from)).c_str());
    commands = curl_slist_append(commands, ("RNTO " + std::string(to)).c_str());
    // The commands run before a bodiless request on the login directory; if RNFR or RNTO fails,
    // the request fails.
    curl_easy_setopt(c, CURLOPT_URL, Url("").c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_QUOTE, commands);
    const bool ok = Perform(deadline);
    // Detached from the handle before the list is freed.
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return ok;
}

void FtpSession::Close() {
    handle_.reset();
}

}  // namespace platform::net
