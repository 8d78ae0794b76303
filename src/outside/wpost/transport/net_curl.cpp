#include "outside/wpost/transport/net_curl.h"

#include <algorithm>

namespace wpost {

namespace {

constexpr size_t kRepliesKept = 40;
constexpr size_t kLongestReply = 1000;
constexpr long long kShowEvery = 16 * 1024;  // bytes between two updates of the screen

// The static is set by the first call alone. A failure is kept too, so each later session throws
// as well.
void GlobalInit() {
  // Once per process, before the first handle.
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) throw CurlUnavailable();
}

}  // namespace

CurlSession::CurlSession(const ServerAccess& access) : access_(access) {
  GlobalInit();
  curl_ = curl_easy_init();
  if (!curl_) throw CurlUnavailable();
  const long timeout = access_.timeoutSeconds;
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  // libcurl keeps this pointer, and those to the session set below, for the life of the handle; a
  // copied session would leave them aimed at the old object.
  curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, access_.url.scheme.c_str());
  // The connection goes straight to the server: no proxy from the environment.
  curl_easy_setopt(curl_, CURLOPT_PROXY, "");
  curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");
  // With CURLUSESSL_ALL libcurl gives up, before the login is sent, when the server does not
  // upgrade to TLS.
  if (!access_.url.implicitTls)
    curl_easy_setopt(curl_, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!access_.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, access_.caFile.c_str());
  curl_easy_setopt(curl_, CURLOPT_USERNAME, access_.login.c_str());
  if (access_.password) curl_easy_setopt(curl_, CURLOPT_PASSWORD, access_.password->Reveal());
  // Every step has its time-out: connecting (with the TLS handshake), each reply of the
  // server, and a transfer that stalls (less than a byte a second for that long).
  curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, timeout);
  curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, timeout);
  curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &CurlSession::OnHeader);
  curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlSession::OnBody);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlSession::OnProgress);
  curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
  // libcurl calls OnProgress only with NOPROGRESS off; without this line the user's stop and the
  // deadline would not work.
  curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
}

CurlSession::~CurlSession() {
  if (curl_) curl_easy_cleanup(curl_);
}

NetFailure CurlSession::Perform(const Request& request, std::string* body, host::SpoolFile* spool) {
  const std::string url = access_.url.Base() + request.path;
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST,
                   request.command.empty() ? nullptr : request.command.c_str());
  curl_easy_setopt(curl_, CURLOPT_NOBODY, request.noData ? 1L : 0L);
  replies_.clear();
  errorText_[0] = '\0';
  body_ = body;
  if (body_) body_->clear();
  spool_ = spool;
  received_ = 0;
  limit_ = request.limit;
  tooLarge_ = tooSlow_ = stopped_ = false;
  spoolError_.clear();
  watched_ = request.message;
  lastShown_ = -1;
  start_ = std::chrono::steady_clock::now();
  CURLcode code = curl_easy_perform(curl_);
  if (code == CURLE_OK && (body_ || spool_)) Show(received_, AnnouncedSize());
  if (code == CURLE_OK && request.message && !body_ && !spool_) ShowSentWhole();
  body_ = nullptr;
  spool_ = nullptr;
  const std::string name = access_.url.HostPort();
  if (stopped_) return {NetProblem::Stopped, "the session was ended by the user", "stopped"};
  if (tooSlow_)
    return {NetProblem::TimedOut,
            name + " was too slow: the transfer took longer than " +
                std::to_string(2 * access_.timeoutSeconds) + " seconds and one more for every " +
                std::to_string(kSlowestBytesPerSecond / 1024) + " KB",
            "too slow"};
  if (!spoolError_.empty())
    return {NetProblem::Other, "the message cannot be written down: " + spoolError_, "disk"};
  if (tooLarge_) code = CURLE_FILESIZE_EXCEEDED;
  return DescribeCurlFailure(code, errorText_, access_.url.protocol, replies_, name,
                             access_.timeoutSeconds);
}

// libcurl counts the connections the last transfer had to open; 0 means that it used the one
// already there.
bool CurlSession::Connected() const {
  long connects = 0;
  curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &connects);
  return connects > 0;
}

size_t CurlSession::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* session = static_cast<CurlSession*>(self);
  // The data has no closing zero, so its length counts. What exceeds kLongestReply is dropped, yet
  // the full size is returned below, because libcurl takes a different number as an error.
  std::string line(data, std::min(size * count, kLongestReply));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The oldest line goes when the list is full: the 41st reply pushes out the first.
  if (session->replies_.size() == kRepliesKept) session->replies_.erase(session->replies_.begin());
  session->replies_.push_back(std::move(line));
  return size * count;
}

size_t CurlSession::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* session = static_cast<CurlSession*>(self);
  size_t bytes = size * count;
  if (!session->body_ && !session->spool_) return bytes;
  // Tested before the block is stored, so the target never exceeds the limit: with a limit of 1000
  // and 900 bytes received, a block of 101 is refused whole. A limit of 0 skips the test.
  if (session->limit_ && static_cast<size_t>(session->received_) + bytes > session->limit_) {
    session->tooLarge_ = true;
    return CURL_WRITEFUNC_ERROR;
  }
  if (session->spool_) {
    // An exception must not travel through libcurl's C code, so its text is kept for Perform to
    // report.
    try {
      session->spool_->Append(std::string_view(data, bytes));
    } catch (const std::exception& e) {
      session->spoolError_ = e.what();
      return CURL_WRITEFUNC_ERROR;
    }
  } else {
    session->body_->append(data, bytes);
  }
  session->received_ += static_cast<long long>(bytes);
  // Counted here: libcurl's own counter misses what came with the server's reply lines.
  session->Show(session->received_, session->AnnouncedSize());
  return bytes;
}

int CurlSession::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                            curl_off_t ulNow) {
  auto* session = static_cast<CurlSession*>(self);
  if (session->stop_ && session->stop_()) {
    session->stopped_ = true;
    return 1;
  }
  // The deadline grows with what has moved, so only a trickle reaches it; a server that sends
  // nothing at all meets the time-outs of each reply first.
  const long long moved = std::max<long long>({session->received_, dlNow, ulNow});
  // With a time-out of 60 seconds and 1 MB moved, 120 + 1048576 / 16384 = 184 seconds are allowed.
  const double allowed = 2.0 * session->access_.timeoutSeconds +
                         static_cast<double>(moved) / static_cast<double>(kSlowestBytesPerSecond);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - session->start_;
  if (elapsed.count() > allowed) {
    session->tooSlow_ = true;
    return 1;
  }
  // A message the server announces as too large is refused before it comes.
  if (session->limit_ && dlTotal > 0 && static_cast<size_t>(dlTotal) > session->limit_) {
    session->tooLarge_ = true;
    return 1;
  }
  if (ulTotal > 0) session->Show(ulNow, ulTotal);  // a message going out
  return 0;
}

// A newer libcurl (8.14) may make its last progress call before the last bytes of an upload
// have gone, so a message the server took is shown whole here.
void CurlSession::ShowSentWhole() {
  curl_off_t size = -1;
  curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &size);
  if (size > 0) Show(size, size);
}

long long CurlSession::AnnouncedSize() const {
  // libcurl gives -1 for an unknown size; it comes back as 0, which Show does not take for a
  // total.
  curl_off_t size = -1;
  curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  return size > 0 ? size : 0;
}

void CurlSession::Show(long long done, long long total) {
  if (!watch_ || !watched_ || done == lastShown_) return;
  bool finished = total > 0 && done == total;
  // The -1 set by Perform lets the first count through at once. After 4000 bytes were shown, the
  // next update comes at 20384 or more, or when the total is reached.
  if (finished || lastShown_ < 0 || done - lastShown_ >= kShowEvery) {
    lastShown_ = done;
    watch_(done, total);
  }
}

}  // namespace wpost
