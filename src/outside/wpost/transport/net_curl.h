// One connection to a mail server through libcurl: the settings every step shares (TLS always,
// by STARTTLS where the URL does not start it at once; the CA file; the login; a time-out on
// connecting, on every reply and on a stalled transfer, and a deadline for the whole of each
// transfer; no proxy), requests on the connection (libcurl keeps it open between them), the
// server's reply lines of each request, the bytes moving, and a way for the user to stop.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files/read_only_file.h"
#include "outside/wpost/transport/byte_watch.h"
#include "outside/wpost/transport/net_failure.h"
#include "outside/wpost/transport/net_secret.h"
#include "outside/wpost/transport/net_url.h"

namespace wpost {

struct ServerAccess {
  ServerUrl url;
  std::string login;
  const Secret* password = nullptr;
  std::string caFile;  // a host path; empty: the system's certificate authorities
  int timeoutSeconds = 60;
};

// libcurl could not be set up in this process (or out of memory for a handle).
struct CurlUnavailable : std::runtime_error {
  CurlUnavailable() : std::runtime_error("libcurl cannot start") {}
};

// A transfer may take twice the time-out and one second more for every this many bytes it
// moves: a server that sends a trickle ends with a time-out, not after hours.
inline constexpr long long kSlowestBytesPerSecond = 16 * 1024;

class CurlSession {
 public:
  // Throws CurlUnavailable.
  explicit CurlSession(const ServerAccess& access);
  // Ends the connection politely (QUIT, LOGOUT): on POP3 that is when deletions take effect.
  ~CurlSession();
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  struct Request {
    std::string path;      // what follows the URL's host and port: "/INBOX;UID=7", "/3", ""
    std::string command;   // a command of wpost's own ("UID SEARCH UNSEEN"); empty: the URL's
    bool noData = false;   // the command brings no listing or message back (DELE)
    size_t limit = 0;      // the most bytes taken into the body; 0: any number
    bool message = false;  // a message moves: its bytes are shown as they go

    // A message, fetched by the URL or sent, at most `limit` bytes of it.
    static Request Message(std::string path, size_t limit = 0) {
      return {path, "", false, limit, true};
    }
    // What the URL itself asks for, a listing.
    static Request Url(std::string path) { return {path, "", false, 0, false}; }
    // A command whose answer is data (a search, a listing).
    static Request Command(std::string path, std::string command) {
      return {path, command, false, 0, false};
    }
    // A command answered by its status line alone.
    static Request Quiet(std::string path, std::string command) {
      return {path, command, true, 0, false};
    }
  };
  // Runs one request; what the server sends as data goes into *body (cleared first) when given,
  // or is appended to `spool` when that is given.
  NetFailure Perform(const Request& request, std::string* body = nullptr,
                     host::SpoolFile* spool = nullptr);

  // The server's reply lines of the last request (the last ones when there were many).
  const std::vector<std::string>& Replies() const { return replies_; }
  // Bytes of the body of the last request (into *body or the spool).
  long long Received() const { return received_; }
  // Whether the last request had to connect anew (its session state, such as POP3's message
  // numbers, is not the earlier one's).
  bool Connected() const;

  void WatchBytes(ByteWatch watch) { watch_ = std::move(watch); }
  // Asked again and again while a request runs (at least every second); true stops it.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  const ServerAccess& Access() const { return access_; }
  // For the options of one protocol only (SMTP's envelope and upload).
  CURL* Handle() { return curl_; }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);
  // The size the server announced for what is coming; 0 when it did not.
  long long AnnouncedSize() const;
  // Tells the watch that the message sent has gone whole.
  void ShowSentWhole();
  // Tells the watch, now and then, how far the message has come.
  void Show(long long done, long long total);

  ServerAccess access_;
  CURL* curl_ = nullptr;
  char errorText_[CURL_ERROR_SIZE] = {};
  std::vector<std::string> replies_;
  std::string* body_ = nullptr;
  host::SpoolFile* spool_ = nullptr;
  long long received_ = 0;  // bytes of the body so far
  size_t limit_ = 0;
  bool tooLarge_ = false;
  bool tooSlow_ = false, stopped_ = false;
  std::string spoolError_;  // why the spool could not be written
  std::chrono::steady_clock::time_point start_;
  std::function<bool()> stop_;
  bool watched_ = false;  // the request moves a message
  ByteWatch watch_;
  long long lastShown_ = -1;
};

}  // namespace wpost
