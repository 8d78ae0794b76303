// WPOSTNET.UID: what wpost remembers of the mail on servers, kept across sessions.
#include "outside/wpost/transport/net_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/files/dos_error.h"
#include "support/support.h"

namespace wpost {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the memory of mail on servers both through its own calls and through the bytes of
// MAIL/WPOSTNET.UID. Each test works in a MAIL directory of its test host, and Fresh loads a new
// NetMemory from the file there, standing for a later session. What a fresh memory knows was
// therefore really written, while the memory that made a change may know more than the disk does.
// Additions reach the file at once; removals may wait for Flush or a later addition.
class NetMemoryTest : public ::testing::Test {
 protected:
  NetMemoryTest() { std::filesystem::create_directories(t.Path("MAIL")); }
  NetMemory Fresh() {
    NetMemory memory(*t.dosfs, "C:\\MAIL");
    memory.Load();
    return memory;
  }
  testing_support::TestHost t;
};

TEST_F(NetMemoryTest, AMissingFileIsAnEmptyMemory) {
  NetMemory memory = Fresh();
  EXPECT_FALSE(memory.Has(kPop3Fetched, "jane@host:110", "abc"));
  EXPECT_THAT(memory.Keys(kPop3Fetched, "jane@host:110"), IsEmpty());
  // Loading and asking must not create the file; only a change does.
  EXPECT_FALSE(t.Exists("MAIL/WPOSTNET.UID"));
}

TEST_F(NetMemoryTest, WhatIsAddedIsOnTheDiskAtOnce) {
  // The temporary memory is gone after this statement and nobody called Flush, so the line can
  // only come from Add itself. The port is dropped: "jane@host:110" is written as "jane@host".
  Fresh().Add(kPop3Fetched, "jane@host:110", "000a8c2e");
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"), "POP3\tjane@host\t000a8c2e\r\n");
  NetMemory later = Fresh();
  EXPECT_TRUE(later.Has(kPop3Fetched, "jane@host:110", "000a8c2e"));
  later.Add(kPop3Fetched, "jane@host:110", "000a8c2f");
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"),
            "POP3\tjane@host\t000a8c2e\r\nPOP3\tjane@host\t000a8c2f\r\n")
      << "added at the end";
  // A removal is written by Flush, or with an addition once enough of them wait.
  later.Remove(kPop3Fetched, "jane@host:110", "000a8c2e");
  // The removal is known to later alone so far; a fresh memory still reads the old line.
  EXPECT_TRUE(Fresh().Has(kPop3Fetched, "jane@host:110", "000a8c2e"));
  later.Flush();
  EXPECT_FALSE(Fresh().Has(kPop3Fetched, "jane@host:110", "000a8c2e"));
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"), "POP3\tjane@host\t000a8c2f\r\n");
  // Each Add here appends its line at once, while the removals pile up to the limit. Reaching the
  // limit writes nothing by itself, as the check for "7/0" shows; the next Add then writes the
  // file whole without the removed keys.
  for (int i = 0; i < kRemovalsWaiting; ++i) {
    later.Add(kImapOwed, "jane@host", "7/" + std::to_string(i));
    later.Remove(kImapOwed, "jane@host", "7/" + std::to_string(i));
  }
  EXPECT_TRUE(Fresh().Has(kImapOwed, "jane@host", "7/0")) << "not written yet";
  later.Add(kImapOwed, "jane@host", "7/last");
  // The IMAP line comes first although the POP3 line is older: a whole rewrite orders the lines,
  // an append does not.
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"),
            "IMAP\tjane@host\t7/last\r\nPOP3\tjane@host\t000a8c2f\r\n");
}

// An addition a crash cut short has no line end: it counts for nothing, and the next addition
// writes the file whole instead of adding to the broken line.
TEST_F(NetMemoryTest, ALineCutShortCountsForNothing) {
  // The second line lacks its CR LF, so "uid2" may be only part of a key and must not count as
  // fetched.
  t.WriteBytes("MAIL/WPOSTNET.UID", "POP3\tjane@host\tuid1\r\nPOP3\tjane@host\tuid2");
  NetMemory memory = Fresh();
  EXPECT_TRUE(memory.Has(kPop3Fetched, "jane@host", "uid1"));
  // A key matches whole, never by its beginning, though "uid1" is there.
  EXPECT_FALSE(memory.Has(kPop3Fetched, "jane@host", "uid"));
  EXPECT_FALSE(memory.Has(kPop3Fetched, "jane@host", "uid2"));
  memory.Add(kPop3Fetched, "jane@host", "uid3");
  // Plain appending would have joined both into "uid2POP3" and spoiled the new line too.
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"), "POP3\tjane@host\tuid1\r\nPOP3\tjane@host\tuid3\r\n");
  // The length is given because a C string would end at the first NUL: 21 bytes of line and 4 NULs
  // make 25. A tail of NULs has no line end and is passed over like any broken line.
  t.WriteBytes("MAIL/WPOSTNET.UID", std::string("POP3\tjane@host\tuid1\r\n\0\0\0\0", 25));
  EXPECT_THAT(Fresh().Keys(kPop3Fetched, "jane@host"), ElementsAre("uid1"));
}

TEST_F(NetMemoryTest, KindsAndAccountsAreKeptApart) {
  NetMemory memory = Fresh();
  memory.Add(kPop3Fetched, "jane@host", "a");
  // "jane@host1" begins with "jane@host", so a comparison by prefix would mix the two accounts.
  memory.Add(kPop3Fetched, "jane@host1", "b");
  memory.Add(kImapOwed, "jane@host", "7/3");
  EXPECT_THAT(memory.Keys(kPop3Fetched, "jane@host"), ElementsAre("a"));
  EXPECT_THAT(memory.Keys(kPop3Fetched, "jane@host1"), ElementsAre("b"));
  EXPECT_THAT(memory.Keys(kImapOwed, "jane@host"), ElementsAre("7/3"));
  EXPECT_FALSE(memory.Has(kImapOwed, "jane@host", "a"));
}

TEST_F(NetMemoryTest, KeepOnlyForgetsWhatIsNoLongerThere) {
  NetMemory memory = Fresh();
  for (const char* key : {"a", "b", "c"}) memory.Add(kPop3Fetched, "jane@host:110", key);
  memory.Add(kPop3Fetched, "other@host:110", "a");
  // "z" is in the list but was never remembered, and KeepOnly must not add it. The result is on
  // the disk without a Flush.
  memory.KeepOnly(kPop3Fetched, "jane@host:110", {"b", "z"});
  NetMemory later = Fresh();
  EXPECT_THAT(later.Keys(kPop3Fetched, "jane@host:110"), ElementsAre("b"));
  EXPECT_THAT(later.Keys(kPop3Fetched, "other@host:110"), ElementsAre("a"));
}

TEST_F(NetMemoryTest, TabsAndLineEndsInAFieldCannotSplitALine) {
  // Each tab, CR and LF becomes one blank, so "a\r\nb" turns into "a", two blanks and "b", and the
  // line keeps its three fields.
  Fresh().Add(kPop3Fetched, "jane\t@host", "a\r\nb");
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"), "POP3\tjane @host\ta  b\r\n");
}

TEST_F(NetMemoryTest, AChangeThatCannotBeWrittenIsTakenBack) {
  NetMemory memory = Fresh();
  memory.Add(kPop3Fetched, "jane@host:110", "kept");
  // A directory in the file's place: no rewrite can replace it, for root neither.
  std::filesystem::remove(t.Path("MAIL/WPOSTNET.UID"));
  std::filesystem::create_directory(t.Path("MAIL/WPOSTNET.UID"));
  // Add must undo its change in memory when the write fails, or Has would claim a key that no
  // later session knows.
  EXPECT_THROW(memory.Add(kPop3Fetched, "jane@host:110", "new"), host::DosError);
  EXPECT_FALSE(memory.Has(kPop3Fetched, "jane@host:110", "new"));
  // Remove only notes the change, so the failure comes out at Flush.
  memory.Remove(kPop3Fetched, "jane@host:110", "kept");
  EXPECT_THROW(memory.Flush(), host::DosError);
}

// The account is its login and host: pop3s://host:995 and pop3://host:110 are one account,
// and so is what an earlier version wrote with the port in it.
TEST_F(NetMemoryTest, AnAccountIsItsLoginAndHostWhateverSchemeOrPort) {
  t.WriteBytes("MAIL/WPOSTNET.UID",
               "POP3\tjane@Mail.Example.org:995\tuid1\r\n"
               "POP3\tjane@example.com@[::1]:110\tuid2\r\n"
               "IMAP\tbob@mail.example.org:993\t7/42\r\n");
  NetMemory memory = Fresh();
  EXPECT_EQ(MailAccount("jane", "MAIL.example.ORG"), "jane@mail.example.org");
  EXPECT_TRUE(memory.Has(kPop3Fetched, MailAccount("jane", "mail.example.org"), "uid1"));
  EXPECT_TRUE(memory.Has(kPop3Fetched, "jane@mail.example.org:110", "uid1"));
  EXPECT_TRUE(memory.Has(kPop3Fetched, MailAccount("jane@example.com", "[::1]"), "uid2"));
  EXPECT_THAT(memory.Keys(kImapOwed, MailAccount("bob", "mail.example.org")), ElementsAre("7/42"));
  EXPECT_FALSE(memory.Has(kPop3Fetched, MailAccount("JANE", "mail.example.org"), "uid1"))
      << "a login is told apart by case";
  memory.Add(kPop3Fetched, MailAccount("jane", "mail.example.org"), "uid3");
  memory.Remove(kPop3Fetched, MailAccount("jane", "mail.example.org"), "uid4");  // not there
  memory.Flush();
  EXPECT_TRUE(Fresh().Has(kPop3Fetched, "jane@mail.example.org", "uid1"));
  EXPECT_TRUE(Fresh().Has(kPop3Fetched, "jane@mail.example.org", "uid3"));
  memory.KeepOnly(kPop3Fetched, MailAccount("jane", "mail.example.org"), {"uid1", "uid3"});
  // An empty list forgets the whole account, which is why uid2 is missing below.
  memory.KeepOnly(kPop3Fetched, MailAccount("jane@example.com", "[::1]"), {});
  EXPECT_EQ(t.ReadBytes("MAIL/WPOSTNET.UID"),
            "IMAP\tbob@mail.example.org\t7/42\r\n"
            "POP3\tjane@mail.example.org\tuid1\r\n"
            "POP3\tjane@mail.example.org\tuid3\r\n")
      << "written whole, every account without its port";
}

}  // namespace
}  // namespace wpost
