/*
 * Runs a Dovecot, and a Postfix when asked, for one test, with configuration, certificates, mail
 * and logs in one folder. The constructor clears away what killed tests left, marks the folder
 * with its process id, writes the configuration, then starts each server and waits until its ports
 * accept connections. If a step of that fails, it stops what was started and throws with the end
 * of the logs. Put, Messages and WaitForMessages work on the Maildir's files directly, without
 * asking the servers.
 */
#include "integration/mail_servers.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef INTEGRATION_TEMPLATES
#error "INTEGRATION_TEMPLATES names the folder of the configuration templates"
#endif

namespace integration {

namespace {

constexpr const char* kDovecot = "/usr/sbin/dovecot";
constexpr const char* kPostfix = "/usr/sbin/postfix";
constexpr const char* kMailUser = "nobody";  // owns the Maildirs

// A missing file reads as an empty string; Filled takes that for a missing template, and Tail
// shows it as an empty log.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A template from the source tree with every @NAME@ replaced.
std::string Filled(const std::string& name, const std::map<std::string, std::string>& values) {
  std::string text = ReadFile(fs::path(INTEGRATION_TEMPLATES) / name);
  if (text.empty()) throw std::runtime_error("template " + name + " is missing");
  for (const auto& [key, value] : values) {
    // The closing @ keeps similar keys apart: @SMTP_PORT@ does not match inside @SMTPS_PORT@.
    std::string mark = "@" + key + "@";
    // The search goes on at the start of the inserted value, so a value must not contain its own
    // mark, or the loop would not end.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
      text.replace(at, mark.size(), value);
  }
  return text;
}

// SHA512-CRYPT, as Dovecot's passwd-file keeps a password: the password itself is nowhere
// on the disk and passes through no other program.
std::string PasswordHash(const std::string& password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // Count 0 takes the default cost, and the null pointer makes the library fetch its own random
  // bytes.
  if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt))
    throw std::runtime_error("no salt");
  crypt_data data{};
  const char* hash = crypt_r(password.c_str(), salt, &data);
  // crypt_r can report failure by a string that starts with '*' as well as by null.
  if (!hash || hash[0] == '*') throw std::runtime_error("crypt failed");
  // The hash lies inside data, so it must be copied into the returned string before data goes.
  return hash;
}

// The Dovecot template for the installed release: 2.4 renamed many settings and wants the
// version its configuration is written for first, which 2.3 does not know.
std::string DovecotTemplate() {
  // Dovecot is asked once per test process. The parts are compared as numbers, so 2.10 would count
  // as later than 2.4; output that does not start with a number leaves 0.0 and gives the 2.3
  // template.
  static const std::string name = [] {
    std::string version;
    RunToEnd({kDovecot, "--version"}, &version);
    int major = 0, minor = 0;
    std::sscanf(version.c_str(), "%d.%d", &major, &minor);
    return major > 2 || (major == 2 && minor >= 4) ? "dovecot-2.4.conf.in" : "dovecot-2.3.conf.in";
  }();
  return name;
}

struct Ids {
  uid_t uid;
  gid_t gid;
};

// Copied out at once: getpwnam's result is overwritten by its next call.
Ids IdsOf(const char* user) {
  const passwd* entry = getpwnam(user);
  if (!entry) throw std::runtime_error(std::string("no user ") + user);
  return {entry->pw_uid, entry->pw_gid};
}

// Changes the owner of this one path, not of what lies in it.
void Own(const fs::path& path, uid_t uid, gid_t gid) {
  if (chown(path.c_str(), uid, gid) != 0) throw std::runtime_error("cannot chown " + path.string());
}

// The process a server's pid file names, when it is still there.
void EndProcessOf(const fs::path& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  // To kill, 0 and negative numbers mean whole groups of processes, and 1 is init, so such numbers
  // are not signalled.
  if (!(in >> pid) || pid <= 1) return;
  if (kill(static_cast<pid_t>(pid), SIGTERM) != 0) return;
  // Signal 0 only asks whether the process still exists. 100 waits of 50 ms give it about five
  // seconds before SIGKILL.
  for (int i = 0; i < 100 && kill(static_cast<pid_t>(pid), 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(static_cast<pid_t>(pid), SIGKILL);
}

// Postfix's master leaves the process group it was started in, so it is stopped by its own
// command and its pid file.
void StopPostfix(const fs::path& dir) {
  // main.cf is written for a Dovecot-only test too, so there may be no Postfix to stop. The
  // command's status is therefore ignored, and the pid file tells whether a master is left.
  if (!fs::exists(dir / "postfix/main.cf")) return;
  RunToEnd({kPostfix, "-c", (dir / "postfix").string(), "stop"});
  EndProcessOf(dir / "postfix/queue/pid/master.pid");
}

// Servers of a test that was killed before it could stop them: their folder names a process
// that no longer runs.
void SweepLeftovers() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/tmp", ec)) {
    if (entry.path().filename().string().rfind("wpost-servers-", 0) != 0) continue;
    std::ifstream in(entry.path() / "owner");
    long owner = 0;
    // A folder whose owner is alive belongs to a test running at the same time and must be left
    // alone. So is one without an owner number, which may be just being set up.
    if (!(in >> owner) || owner <= 1 || kill(static_cast<pid_t>(owner), 0) == 0) continue;
    // The servers are stopped before the folder is removed, because their pid files and Postfix's
    // configuration are in it.
    StopPostfix(entry.path());
    EndProcessOf(entry.path() / "dovecot/run/master.pid");
    fs::remove_all(entry.path(), ec);
  }
}

std::string Tail(const fs::path& path, size_t bytes = 3000) {
  std::string text = ReadFile(path);
  return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

}  // namespace

// An empty result means the servers can run; any other text is the reason the REQUIRE_ macros give
// for skipping the test.
std::string WhyServersCannotRun(Servers servers) {
  const bool postfix = servers == Servers::kDovecotAndPostfix;
  if (geteuid() != 0)
    return "the test mail servers (Dovecot, Postfix) must be started as root, and this test "
           "runs as an ordinary user";
  for (const char* program : {kDovecot, "/usr/bin/openssl"})
    if (access(program, X_OK) != 0)
      return std::string(program) + " is not installed (scripts/install-deps test installs it)";
  if (postfix && access(kPostfix, X_OK) != 0)
    return std::string(kPostfix) +
           " is not installed: this test sends through Postfix, which scripts/install-deps "
           "leaves out where another mail server is installed (installing Postfix would "
           "remove it)";
  for (const char* user : {"dovecot", "dovenull", kMailUser})
    if (!getpwnam(user)) return std::string("the system user ") + user + " is missing";
  if (postfix && !getpwnam("postfix")) return "the system user postfix is missing";
  return "";
}

// Tries at least once, even with a limit of 0, and then every 50 ms until a connection is accepted
// or the limit has passed.
bool WaitForPort(int port, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    if (up) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

MailServers::MailServers(const std::string& password, Servers servers) {
  SweepLeftovers();
  // Written before any server starts, so that SweepLeftovers of a later test can tell whose
  // servers these are if this one is killed.
  WriteFile(dir / "owner", std::to_string(getpid()) + "\n");
  // The servers' own users (dovenull, postfix, nobody) go through it.
  fs::permissions(dir, fs::perms(0755));
  try {
    WriteConfiguration(password);
    // -F keeps Dovecot in the foreground, as a child in the process group that dovecot_.Stop()
    // signals.
    dovecot_ = ChildProcess({kDovecot, "-F", "-c", (dir / "dovecot/dovecot.conf").string()},
                            (dir / "dovecot/stderr.log").string());
    for (int port : {imapPort, imapsPort, pop3Port, pop3sPort})
      if (!WaitForPort(port, std::chrono::seconds(20)))
        throw std::runtime_error("Dovecot does not answer on port " + std::to_string(port));
    if (servers == Servers::kDovecotAndPostfix) {
      postfix_ = ChildProcess({kPostfix, "-c", (dir / "postfix").string(), "start-fg"},
                              (dir / "postfix/stderr.log").string());
      for (int port : {smtpPort, smtpsPort})
        if (!WaitForPort(port, std::chrono::seconds(20)))
          throw std::runtime_error("Postfix does not answer on port " + std::to_string(port));
    }
  } catch (const std::exception& e) {
    // The destructor does not run when a constructor throws, so the same stopping is done here.
    // The logs are read first, to show how things stood at the failure.
    std::string logs = Logs();
    if (postfix_.Pid() > 0) StopPostfix(dir);
    dovecot_.Stop();
    postfix_.Stop();
    throw std::runtime_error(std::string(e.what()) + "\n" + logs);
  }
}

MailServers::~MailServers() {
  // Pid() stays -1 when Postfix was not asked for. Its own stop command comes before
  // postfix_.Stop(), which signals only the group that the master has left.
  if (postfix_.Pid() > 0) StopPostfix(dir);
  postfix_.Stop();
  dovecot_.Stop();
}

void MailServers::WriteConfiguration(const std::string& password) {
  for (const char* sub : {"tls", "mail", "dovecot", "dovecot/run", "dovecot/state", "postfix",
                          "postfix/queue", "postfix/data"})
    fs::create_directories(dir / sub);
  tls = MakeTestCertificates((dir / "tls").string());

  const Ids mail = IdsOf(kMailUser), dovecot = IdsOf("dovecot");
  Own(dir / "mail", mail.uid, mail.gid);
  // IdsOf throws for an unknown user, and a machine set up for Dovecot alone may have no postfix
  // user.
  if (getpwnam("postfix")) {
    const Ids postfix = IdsOf("postfix");
    Own(dir / "postfix/data", postfix.uid, postfix.gid);
  }

  // The numbers taken here go into the templates and into the members that tests build their URLs
  // from, so the two agree.
  const std::vector<int>& ports = ports_.Ports();
  smtpPort = ports[0];
  smtpsPort = ports[1];
  imapPort = ports[2];
  imapsPort = ports[3];
  pop3Port = ports[4];
  pop3sPort = ports[5];
  std::map<std::string, std::string> values{
      {"DIR", dir.string()},
      {"MAIL_UID", std::to_string(mail.uid)},
      {"MAIL_GID", std::to_string(mail.gid)},
      {"SMTP_PORT", std::to_string(smtpPort)},
      {"SMTPS_PORT", std::to_string(smtpsPort)},
      {"IMAP_PORT", std::to_string(imapPort)},
      {"IMAPS_PORT", std::to_string(imapsPort)},
      {"POP3_PORT", std::to_string(pop3Port)},
      {"POP3S_PORT", std::to_string(pop3sPort)},
  };
  WriteFile(dir / "dovecot/dovecot.conf", Filled(DovecotTemplate(), values));
  WriteFile(dir / "postfix/main.cf", Filled("postfix-main.cf.in", values));
  WriteFile(dir / "postfix/master.cf", Filled("postfix-master.cf.in", values));
  // The slash at the end tells Postfix to deliver in Maildir format. The path has to match the
  // folder that Put and Messages use under mail.
  WriteFile(dir / "postfix/vmailbox", std::string(kAddress) + " " + kLogin + "/Maildir/\n");
  // user:password:uid:gid::home::
  WriteFile(dir / "dovecot/users", std::string(kLogin) + ":{SHA512-CRYPT}" +
                                       PasswordHash(password) + ":" + std::to_string(mail.uid) +
                                       ":" + std::to_string(mail.gid) +
                                       "::" + (dir / "mail" / kLogin).string() + "::\n");
  // Dovecot's auth process reads it as the user dovecot.
  fs::permissions(dir / "dovecot/users", fs::perms(0600));
  Own(dir / "dovecot/users", dovecot.uid, dovecot.gid);
}

// A message lies in new until a mail program has taken notice of it, then in cur, so both are
// counted; tmp holds unfinished ones and is left out. Before the first mail the folders may be
// missing, which gives an empty list rather than an exception.
std::vector<fs::path> MailServers::Messages() const {
  std::vector<fs::path> found;
  for (const char* sub : {"new", "cur"}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "mail" / kLogin / "Maildir" / sub, ec))
      if (entry.is_regular_file()) found.push_back(entry.path());
  }
  return found;
}

// True as soon as there are at least count messages; a test that wants exactly that many checks
// Messages() afterwards.
bool MailServers::WaitForMessages(size_t count, std::chrono::seconds limit) const {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (Messages().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

void MailServers::Put(const std::string& raw, const std::string& name) {
  const Ids mail = IdsOf(kMailUser);
  fs::path maildir = dir / "mail" / kLogin / "Maildir";
  // The empty entry comes first, so that the Maildir itself gets the mail user as owner before its
  // three subfolders do. Folders left to root would keep the servers from moving mail about in
  // them.
  for (const char* sub : {"", "/tmp", "/new", "/cur"}) {
    fs::create_directories(maildir.string() + sub);
    Own(maildir.string() + sub, mail.uid, mail.gid);
  }
  fs::path temporary = maildir / "tmp" / name;
  WriteFile(temporary, raw);
  Own(temporary, mail.uid, mail.gid);
  // The rename within one Maildir happens in a single step, so a server never finds a half-written
  // message or one still owned by root. A name already lying in new would be replaced, so each
  // mail needs its own.
  fs::rename(temporary, maildir / "new" / name);
}

std::string MailServers::Logs() const {
  std::ostringstream out;
  // Takes the last 3000 bytes of each log. One that does not exist, such as Postfix's in a
  // Dovecot-only test, leaves just its heading.
  for (const char* log :
       {"dovecot/stderr.log", "dovecot/dovecot.log", "postfix/stderr.log", "postfix/postfix.log"})
    out << "--- " << log << "\n" << Tail(dir / log) << "\n";
  return out.str();
}

}  // namespace integration
