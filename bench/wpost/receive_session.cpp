#include "wpost/receive_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "whole/proc.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A drive C: with an empty IN.BOX and a WPOST.PAR for the user ME (password PW) whose line 5
// names the Maildir, COMMON.PAR for an automatic receive, and a program directory where the
// main program that wpost starts at its end does nothing.
struct Drive {
  Drive(const fs::path& root, const fs::path& maildir) : drive(root / "c"), programs(root / "p") {
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(drive / "MAIL" / box);
    std::vector<std::string> params(46);
    params[0] = "C";
    params[1] = "MAIL";
    params[2] = "1";
    params[4] = maildir.string();
    params[11] = "ME";
    params[12] = "\x92\x99";  // "PW", scrambled with the offset 64
    params[45] = "NO";
    Write(drive / "MAIL" / "WPOST.PAR", CrLf(params));
    Write(drive / "COMMON.PAR",
          CrLf({"AUTO2", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\MAIL\\"}));
    fs::create_directories(programs);
    Write(programs / "wirepost", "#!/bin/sh\nexit 0\n");
    fs::permissions(programs / "wirepost", fs::perms::owner_all);
  }
  e2e::Options Wpost() const {
    e2e::Options options = e2e::SuiteOnDrive(programs, drive);
    options.argv = {e2e::Binary("wpost")};
    return options;
  }
  fs::path drive, programs;
};

// A mail as a mail server delivers it, under a Maildir name of its delivery time.
std::string Mail(int i) {
  char id[64];
  std::snprintf(id, sizeof id, "<%d.%d@mail.example.org>", 1704067200 + i, i * 7919);
  return "Return-Path: <jane@example.com>\nFrom: Jane Doe <jane@example.com>\n"
         "To: pc@example.org\nSubject: Mail number " +
         std::to_string(i) + "\nMessage-ID: " + id +
         "\nDate: Mon, 1 Jan 2024 10:30:00 +0000\n\nA short mail, line one.\nLine two.\n";
}

std::string MaildirName(int i) {
  char name[80];
  std::snprintf(name, sizeof name, "%d.M%06dP4242.mail.example.org", 1704067200 + i, i % 1000000);
  return name;
}

// What the set-up and the run before left unwritten (links made, files removed) is written
// out before the run, so that its first flush does not pay for them.
void FlushDisk(const fs::path& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The floor's work, in the child: every file of `from`, read and written into a new file of
// `to`, the file and the directory flushed after each.
int CopyDurably(const fs::path& from, const fs::path& to) {
  int dir = open(to.c_str(), O_RDONLY | O_DIRECTORY);
  DIR* d = opendir(from.c_str());
  if (dir < 0 || !d) return 1;
  char buffer[65536];
  int n = 0;
  while (dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    int in = openat(dirfd(d), entry->d_name, O_RDONLY);
    char name[16];
    std::snprintf(name, sizeof name, "%08d", n++);
    int out = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (in < 0 || out < 0) return 1;
    for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
      if (write(out, buffer, static_cast<size_t>(got)) != got) return 1;
    if (fsync(out) != 0 || fsync(dir) != 0) return 1;
    close(in);
    close(out);
  }
  closedir(d);
  return 0;
}

}  // namespace

MailSet::MailSet(int mails) : mails_(mails) {
  fs::create_directories(made_);
  for (int i = 0; i < mails; ++i) Write(made_ / MaildirName(i), Mail(i));
}

fs::path MailSet::FreshMaildir(const fs::path& root) const {
  const fs::path maildir = root / "Maildir";
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
  for (const auto& entry : fs::directory_iterator(made_))
    fs::create_hard_link(entry.path(), maildir / "new" / entry.path().filename());
  return maildir;
}

const testing_support::ScratchDir& MailSet::KeepUntilTheEnd(std::string_view name) const {
  runs_.push_back(std::make_unique<testing_support::ScratchDir>(name));
  return *runs_.back();
}

SessionCost MailSet::Receive() const {
  const testing_support::ScratchDir& run = KeepUntilTheEnd("wpost-receive");
  Drive drive(run.Path(), FreshMaildir(run.Path()));
  SessionCost cost;
  FlushDisk(run.Path());
  const Clock::time_point start = Clock::now();
  e2e::Terminal term(drive.Wpost());
  // "Session complete." or "Session complete with problems." (a box past the filing
  // program's table is said so).
  if (!term.WaitForText("Session complete", e2e::Ms(900000))) return cost;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = RunSeconds(term.Pid());
  const long peak = StatusKb(term.Pid(), "VmHWM");
  const bool whole =
      term.Shows("Received " + std::to_string(mails_) + " of " + std::to_string(mails_) + ".") ||
      (mails_ == 0 && term.Shows("There is no new mail"));
  term.Kill(SIGKILL);
  if (whole) cost = {wall, cpu, peak};
  return cost;
}

SessionCost MailSet::Copy() const {
  const testing_support::ScratchDir& run = KeepUntilTheEnd("wpost-copy");
  const fs::path maildir = FreshMaildir(run.Path()), box = run.Path() / "BOX";
  fs::create_directories(box);
  FlushDisk(run.Path());
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(CopyDurably(maildir / "new", box));
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return {};
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

}  // namespace bench
