// A read-only IN.BOX and a full disk. As root the test makes them for real in a mount
// namespace of its own (a read-only bind mount, a tiny tmpfs); the routine then runs in a
// child process that lives in that namespace and reports back what it showed. Where the
// machine gives no such namespace the test skips, saying why.
#include <sys/mount.h>
#include <unistd.h>

#include <functional>

#include "mail_fixtures.h"
#include "outside/wpost/session/transfer.h"
#include "support/private_mounts.h"
#include "support/run_child.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;
namespace fx = wpost_fixtures;

struct ChildReport {
  std::string text;      // what the child wrote back
  std::string error;     // why it could not run
  std::string noMounts;  // why the machine gives it no private mounts
};

#define SKIP_WITHOUT_MOUNTS(child) \
  if (!(child).noMounts.empty()) GTEST_SKIP() << (child).noMounts

// Runs body in a child with a mount namespace of its own, private below `place`, after
// mount() has made the fault there. The child's report comes back through a pipe.
ChildReport InMountNamespace(const fs::path& place, const std::function<std::string()>& mount,
                             const std::function<std::string()>& body) {
  testing_support::ChildOutput child = testing_support::RunInChild([&] {
    // The first line says whether the body ran ("ran") or why not.
    if (std::string why = testing_support::EnterPrivateMounts(place); !why.empty())
      return "no mounts\n" + why;
    if (std::string why = mount(); !why.empty()) return why;
    return "ran\n" + body();
  });
  if (!child.Finished()) return {"", "the child did not end normally", ""};
  const std::string& text = child.text;
  if (text.starts_with("no mounts\n")) return {"", "", text.substr(10)};
  if (text.rfind("ran\n", 0) != 0) return {"", text, ""};
  return {text.substr(4), "", ""};
}

std::string ReadOnlyBind(const fs::path& dir) {
  if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return "read-only bind mount: " + std::string(strerror(errno));
  return "";
}

std::string TinyTmpfs(const fs::path& dir, const char* size) {
  std::string options = std::string("size=") + size + ",mode=0755";
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return "tmpfs: " + std::string(strerror(errno));
  return "";
}

class DiskFaultTest : public WpostFixture {
 protected:
  DiskFaultTest() {
    maildir = MakeMaildir("home/Maildir");
    mail.incomingMaildir = maildir.string();
  }
  // The routine's screen lines, then the names in IN.BOX as the child saw them.
  std::string ReceiveAndReport() {
    wpost::Transfer transfer = MakeTransfer();
    wpost::StepCount count = wpost::ReceiveMail(transfer);
    std::string report = progress.Text() + "done=" + std::to_string(count.done) + "\nIN.BOX:";
    for (const std::string& name : Files("MAIL/IN.BOX")) report += " " + name;
    return report + "\n";
  }
  fs::path maildir;
};

TEST_F(DiskFaultTest, ReadOnlyInBoxLeavesTheMailInTheMaildir) {
  PutMail(maildir, "1.a", fx::PlainAscii());
  PutMail(maildir, "2.b", fx::HtmlOnly());
  fs::path inBox = t.Path("MAIL/IN.BOX");
  std::string report;
  if (geteuid() == 0) {
    ChildReport child = InMountNamespace(
        inBox, [&] { return ReadOnlyBind(inBox); }, [&] { return ReceiveAndReport(); });
    SKIP_WITHOUT_MOUNTS(child);
    ASSERT_EQ(child.error, "");
    report = child.text;
  } else {
    fs::permissions(inBox, fs::perms::owner_read | fs::perms::owner_exec);
    report = ReceiveAndReport();
  }
  EXPECT_THAT(report, HasSubstr("! Mail 1 could not be written into IN.BOX: it may not be "
                                "written (read-only); it stays in the Maildir."));
  EXPECT_THAT(report, HasSubstr("done=0\nIN.BOX:\n"));
  EXPECT_EQ(Count(maildir / "new"), 2u);
  EXPECT_EQ(Count(maildir / "cur"), 0u);
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0].substr(28, 26), "Lunch on Friday" + std::string(11, ' '));
  EXPECT_EQ(status[0].substr(55), "not received: read-only  ");
  EXPECT_EQ(status[1].substr(55), "2 stay in the Maildir    ");
}

TEST_F(DiskFaultTest, FullDiskKeepsWhatDidNotFitInTheMaildir) {
  if (geteuid() != 0) GTEST_SKIP() << "a full disk needs root to mount a tiny tmpfs";
  PutMail(maildir, "1.a", fx::PlainAscii());
  PutMail(maildir, "2.b", fx::FiveMegabytes());
  PutMail(maildir, "3.c", fx::Base64Latin1());
  fs::path inBox = t.Path("MAIL/IN.BOX");
  ChildReport child = InMountNamespace(
      inBox, [&] { return TinyTmpfs(inBox, "256k"); }, [&] { return ReceiveAndReport(); });
  SKIP_WITHOUT_MOUNTS(child);
  ASSERT_EQ(child.error, "");
  EXPECT_THAT(child.text, HasSubstr("! Mail 2 could not be written into IN.BOX: the disk is "
                                    "full; it stays in the Maildir."));
  // The first fitted; no half-written file is left in the box.
  EXPECT_THAT(child.text, HasSubstr("done=1\nIN.BOX: IN011588.001\n"));
  EXPECT_EQ(Files("home/Maildir/cur"), (std::vector<std::string>{"1.a:2,S"}));
  EXPECT_EQ(Files("home/Maildir/new"), (std::vector<std::string>{"2.b", "3.c"}));
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 3u);
  EXPECT_EQ(status[1].substr(28, 4), "Big ");
  EXPECT_EQ(status[1].substr(55), "not received: disk full  ");
  EXPECT_EQ(status[2].substr(55), "2 stay in the Maildir    ");
}

TEST_F(DiskFaultTest, FullDiskOfTheLocalServiceKeepsTheMessageInOutBox) {
  if (geteuid() != 0) GTEST_SKIP() << "a full disk needs root to mount a tiny tmpfs";
  mail.outgoingCommand = "";
  std::string big(2 * 1024 * 1024, 'x');
  PutOutMessage("OUT.001", {"bob"}, "Too big", {big});
  fs::path service = t.Path("MAIL/MAILSVC");
  fs::create_directories(service);
  ChildReport child = InMountNamespace(
      service, [&] { return TinyTmpfs(service, "64k"); },
      [&] {
        wpost::Transfer transfer = MakeTransfer();
        wpost::StepCount count = wpost::SendOutBox(transfer);
        return progress.Text() + "done=" + std::to_string(count.done) + "\n";
      });
  SKIP_WITHOUT_MOUNTS(child);
  ASSERT_EQ(child.error, "");
  EXPECT_THAT(child.text, HasSubstr("! OUT.001 not sent: the local mail service could not store "
                                    "it: the disk is full; it stays in OUT.BOX."));
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001"}));
  EXPECT_TRUE(Files("MAIL/SENT.BOX").empty());
  EXPECT_EQ(StatusLog().at(0).substr(55), "OUT.001 kept: disk full  ");
}

TEST_F(DiskFaultTest, ASentMessageThatCannotBeFiledStaysInOutBoxAndSaysSo) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  PutOutMessage("OUT.001", {"jane@example.com"}, "First", {"one"});
  PutOutMessage("OUT.002", {"jane@example.com"}, "Second", {"two"});
  fs::path sentBox = t.Path("MAIL/SENT.BOX");
  auto send = [&] {
    wpost::Transfer transfer = MakeTransfer();
    wpost::StepCount count = wpost::SendOutBox(transfer);
    return progress.Text() + "done=" + std::to_string(count.done) +
           " kept=" + std::to_string(count.kept) + "\n";
  };
  std::string report;
  if (geteuid() == 0) {
    ChildReport child = InMountNamespace(
        sentBox, [&] { return ReadOnlyBind(sentBox); }, send);
    SKIP_WITHOUT_MOUNTS(child);
    ASSERT_EQ(child.error, "");
    report = child.text;
  } else {
    fs::permissions(sentBox, fs::perms::owner_read | fs::perms::owner_exec);
    report = send();
  }
  // The command took the first message; it could not be filed, so the step stops there and
  // the next session sends it again.
  EXPECT_THAT(report, HasSubstr("! OUT.001 was sent but could not be moved into SENT.BOX: it "
                                "may not be written (read-only); it stays in OUT.BOX."));
  EXPECT_THAT(report, HasSubstr("done=0 kept=2\n"));
  EXPECT_EQ(Recorded(into).size(), 1u);
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.002"}));
  EXPECT_EQ(StatusLog().at(0).substr(55), "OUT.001 sent, kept       ");
}

TEST_F(DiskFaultTest, SentBoxOnAnotherFileSystemGetsACopyBeforeTheOriginalGoes) {
  if (geteuid() != 0) GTEST_SKIP() << "a second file system needs root to mount a tmpfs";
  mail.outgoingCommand = RecordingCommand(t.root / "sent-mail");
  PutOutMessage("OUT.001", {"jane@example.com"}, "Across", {"one"});
  fs::path sentBox = t.Path("MAIL/SENT.BOX");
  ChildReport child = InMountNamespace(
      sentBox, [&] { return TinyTmpfs(sentBox, "1m"); },
      [&] {
        wpost::Transfer transfer = MakeTransfer();
        wpost::StepCount count = wpost::SendOutBox(transfer);
        std::string report = progress.Text() + "done=" + std::to_string(count.done) + "\nSENT.BOX:";
        for (const std::string& name : Files("MAIL/SENT.BOX")) report += " " + name;
        return report + "\n" + t.ReadBytes("MAIL/SENT.BOX/OUT.001");
      });
  SKIP_WITHOUT_MOUNTS(child);
  ASSERT_EQ(child.error, "");
  EXPECT_THAT(child.text, HasSubstr("done=1\nSENT.BOX: OUT.001\n"));
  EXPECT_THAT(child.text, HasSubstr("Subj:   Across\r\nText: \r\none\r\n"));
  EXPECT_TRUE(Files("MAIL/OUT.BOX").empty());
}

}  // namespace
}  // namespace wpost_testing
