// wpost receiving a backlog from Dovecot on loopback (the integration tests' servers, with TLS
// at once) over IMAP and over POP3, against the floor: a bare libcurl client on one
// connection asking the same server for the same messages (IMAP: the unseen UIDs, then each
// message fetched and flagged seen; POP3: the listing, then each message retrieved), each
// kept as the least durable receive keeps it (written into a file of its own, the file and
// its directory flushed before the next is asked for). Every run has servers and mail of its
// own; wpost and its floor run in turn, 5 times at 500 and at 5,000 messages; the medians
// count.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/figures.h"
#include "integration/mail_servers.h"
#include "integration/wpost_session.h"
#include "support/scratch_dir.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string Numbered(int n) {
  return "From: bob@example.test\nTo: alice@example.test\nSubject: backlog " + std::to_string(n) +
         "\nMessage-ID: <" + std::to_string(n) +
         ".backlog@example.test>\nDate: Mon, 1 Jan 2024 "
         "10:30:00 +0000\n\nMail number " +
         std::to_string(n) + ", a line of text.\nLine two.\n";
}

size_t Keep(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

size_t ToFile(char* data, size_t size, size_t n, void* fd) {
  const ssize_t wrote = write(*static_cast<int*>(fd), data, size * n);
  return wrote < 0 ? 0 : static_cast<size_t>(wrote);
}

// The floor: whether every message came.
bool BareClient(const integration::MailServers& servers, const std::string& password, bool pop3,
                int messages) {
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  const std::string base = std::string(pop3 ? "pop3s" : "imaps") + "://127.0.0.1:" +
                           std::to_string(pop3 ? servers.pop3sPort : servers.imapsPort) +
                           (pop3 ? "/" : "/INBOX");
  curl_easy_setopt(curl, CURLOPT_USERNAME, integration::kLogin);
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, servers.tls.caFile.c_str());
  testing_support::ScratchDir box("bench-floor-box");
  const int dir = open(box.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string listing;
  auto perform = [&](const std::string& url, const char* command, int* into) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, into ? ToFile : Keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, into ? static_cast<void*>(into) : &listing);
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
      std::fprintf(stderr, "bench_servers: the bare client's %s: %s\n",
                   command ? command : url.c_str(), curl_easy_strerror(code));
    return code == CURLE_OK;
  };
  // libcurl cuts a reply line short past some thousand UIDs: IMAP is searched a window of
  // UIDs at a time, as wpost does.
  bool whole = dir >= 0;
  if (pop3) whole &= perform(base, "UIDL", nullptr);
  for (int first = 1; !pop3 && whole && first <= messages; first += 500)
    whole &= perform(
        base,
        ("UID SEARCH UNSEEN " + std::to_string(first) + ":" + std::to_string(first + 499)).c_str(),
        nullptr);
  std::vector<std::string> keys;
  std::istringstream lines(listing);
  for (std::string line; whole && std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    if (pop3) {
      if (words >> word) keys.push_back(word);  // the message's number
    } else if (words >> word && word == "*" && words >> word && word == "SEARCH") {
      while (words >> word) keys.push_back(word);
    }
  }
  if (static_cast<int>(keys.size()) != messages) {
    std::fprintf(stderr, "bench_servers: the bare client listed %zu of %d\n", keys.size(),
                 messages);
    whole = false;
  }
  for (const std::string& key : keys) {
    if (!whole) break;
    int file = openat(dir, key.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    whole &= file >= 0 && perform(base + (pop3 ? key : ";UID=" + key), nullptr, &file) &&
             fsync(file) == 0 && fsync(dir) == 0;
    if (file >= 0) close(file);
    if (!pop3)
      whole &= perform(base, ("UID STORE " + key + " +FLAGS.SILENT (\\Seen)").c_str(), nullptr);
  }
  if (dir >= 0) close(dir);
  curl_easy_cleanup(curl);
  return whole;
}

struct Pair {
  double wpost = -1, floor = -1;  // seconds; negative: the run failed
};

Pair OneRun(bool pop3, int messages) {
  Pair pair;
  const std::string password = integration::NewPassword();
  {
    integration::MailServers servers(password, integration::kDovecotOnly);
    for (int n = 1; n <= messages; ++n) servers.Put(Numbered(n), std::to_string(n) + ".backlog");
    integration::SuiteDrives drives;
    const int port = pop3 ? servers.pop3sPort : servers.imapsPort;
    drives.WriteParameters(
        'C',
        {"", std::string(pop3 ? "pop3s" : "imaps") + "://127.0.0.1:" + std::to_string(port),
         "alice", servers.tls.caFile},
        password);
    const Clock::time_point start = Clock::now();
    integration::SessionEnd end = drives.Run('C', "AUTO2", 60);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string all = std::to_string(messages);
    if (end.screen.find("Received " + all + " of " + all + ".") != std::string::npos)
      pair.wpost = took;
  }
  {
    integration::MailServers servers(password, integration::kDovecotOnly);
    for (int n = 1; n <= messages; ++n) servers.Put(Numbered(n), std::to_string(n) + ".backlog");
    const Clock::time_point start = Clock::now();
    if (BareClient(servers, password, pop3, messages))
      pair.floor = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return pair;
}

bool Protocol(bool pop3) {
  constexpr int kRuns = 5;
  const int sizes[] = {500, 5000};
  std::vector<double> wpost[2], floor[2];
  bool failed = false;
  for (int run = 0; run < kRuns; ++run)
    for (int i = 0; i < 2; ++i) {
      Pair pair = OneRun(pop3, sizes[i]);
      failed |= pair.wpost < 0 || pair.floor < 0;
      wpost[i].push_back(pair.wpost);
      floor[i].push_back(pair.floor);
    }
  const char* name = pop3 ? "POP3" : "IMAP";
  double per[2], floorPer[2];
  for (int i = 0; i < 2; ++i) {
    per[i] = Median(wpost[i]) / sizes[i];
    floorPer[i] = Median(floor[i]) / sizes[i];
  }
  const double bad = failed ? 99 : 0;
  bool met = Report(AtMost(
      Format("wpost %s receive from Dovecot: 5,000 unseen", name), "<= 1.5x a bare libcurl client",
      Format("%.2f s (bare client %.2f s)", Median(wpost[1]), Median(floor[1])),
      bad + Median(wpost[1]) / Median(floor[1]), 1.5));
  met &= Report(AtMost(Format("wpost %s receive from Dovecot: per mail, 500 to 5,000", name),
                       "5,000 <= 1.2x 500",
                       Format("500: %.0f us, 5,000: %.0f us (bare client %.0f / %.0f us)",
                              per[0] * 1e6, per[1] * 1e6, floorPer[0] * 1e6, floorPer[1] * 1e6),
                       bad + per[1] / per[0], 1.2));
  return met;
}

}  // namespace
}  // namespace bench

int main() {
  if (std::string why = integration::WhyServersCannotRun(integration::kDovecotOnly); !why.empty()) {
    std::fprintf(stderr, "bench_servers: not run: %s\n", why.c_str());
    return 0;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  bool met = bench::Protocol(false);
  met &= bench::Protocol(true);
  curl_global_cleanup();
  return met ? 0 : 1;
}
