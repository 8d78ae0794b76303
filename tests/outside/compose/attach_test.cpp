// COMPOSE's attachments: F3 on the envelope form, each file copied at once into the message's
// own folder under PARTS, every name that is no readable file refused with the message left as
// it was, and the record handed from the first run to the filed message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "mailstore/attachment_record.h"
#include "outside/compose/compose.h"
#include "outside/outside_support.h"
#include "support/fs_helpers.h"

namespace outside_tests {
namespace {

using host::keys::F;
using host::keys::kEnter;
using mailstore::Attachment;

const std::string kPdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";

class ComposeAttach : public ::testing::Test {
 protected:
  ComposeAttach() {
    InstallSuite(t);
    WriteParameters(t);
    fs::create_directories(t.Path("MAIL/OUT.BOX"));
    t.WriteBytes("DOCS/report 2026.pdf", kPdf);
  }
  Ended Run(const std::optional<kit::HandoffRecord>& record) {
    return RunToEnd([&] { compose::RunCompose(*t.host, record); });
  }
  std::string Doc(const std::string& name) const { return t.Path("DOCS/" + name).string(); }
  // The files of a folder under PARTS, sorted; none when it is not there.
  std::vector<std::string> Parts(const std::string& folder = "ATT00001") const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(t.Path("MAIL/PARTS/" + folder), ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The record QUILL chains back with once COMPOSE1 has run.
  static kit::HandoffRecord BackFromQuill() {
    kit::HandoffRecord record = SignedOnRecord();
    record.spare10 = compose::kComposingMark;
    record.boxName = "OUT.BOX";
    record.callerMode = "QUILL";
    return record;
  }
  std::vector<Attachment> WorkRecord() {
    return mailstore::ReadRecordFile(t.host->fs, "C:\\MAIL\\COMPOSE.ATT");
  }

  testing_support::TestHost t;
};

TEST_F(ComposeAttach, F3AttachesACopyAndTheEnvelopeComesBackAsItWas) {
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("report 2026.pdf")).Key(kEnter);
  Ended ended = Run(SignedOnRecord());
  EXPECT_TRUE(ended.scriptRanOut);
  EXPECT_TRUE(t.Shows(3, 3, "ATTACH FILES"));
  EXPECT_TRUE(t.Shows(5, 3, "File:"));
  EXPECT_TRUE(t.Shows(7, 3, " 1  REPORT_2.PDF" + std::string(4, ' ')));
  EXPECT_NE(t.Row(7).find("application/pdf          report 2026.pdf"), std::string::npos)
      << t.Row(7);
  EXPECT_TRUE(t.Shows(22, 1, "Attached REPORT_2.PDF (application/pdf)."));
  EXPECT_TRUE(t.Shows(25, 1, "[F2] BACK TO THE ENVELOPE   [F3] REMOVE THE LAST FILE"));
  EXPECT_EQ(Parts(), std::vector<std::string>{"REPORT_2.PDF"});
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/ATT00001/REPORT_2.PDF"), kPdf);
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ATT"));  // nothing is written before the envelope

  // Back on the envelope the typed To line is still there; F2 goes on to QUILL with the record.
  fs::remove_all(t.Path("MAIL/PARTS"));  // the run above ended in the middle
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("report 2026.pdf")).Key(kEnter).Key(F(2));
  ended = Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(3, 3, "ENVELOPE DATA"));
  EXPECT_TRUE(t.Shows(5, 10, "ALICE"));
  EXPECT_TRUE(t.Shows(20, 3, "1 file attached: REPORT_2.PDF"));
  EXPECT_TRUE(t.Shows(25, 1, "[F2] WRITE THE MESSAGE TEXT   [F3] ATTACH FILES"));
}

TEST_F(ComposeAttach, TheRecordGoesWithTheEnvelopeToTheSecondRun) {
  t.WriteBytes("DOCS/notes.txt", "notes\n");
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("report 2026.pdf")).Key(kEnter);
  t.keys.Type(Doc("notes.txt")).Key(kEnter).Key(F(2)).Key(F(2));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "QUILL");
  const std::vector<Attachment> work = WorkRecord();
  ASSERT_EQ(work.size(), 2u);
  EXPECT_EQ(work[0], (Attachment{"PARTS\\ATT00001\\REPORT_2.PDF", "application/pdf",
                                 "report 2026.pdf", ""}));
  EXPECT_EQ(work[1].file, "PARTS\\ATT00001\\NOTES.TXT");
  EXPECT_EQ(work[1].type, "text/plain");

  // COMPOSE1 wrote the text; the message is filed with its record, the copies stay its own.
  t.WriteLines("MAIL/COMPOSE.TXT", {"see the report"});
  ended = Run(BackFromQuill());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "BOXER");
  EXPECT_EQ(mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\OUT.BOX\\OUT.007"), work);
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ATT"));
  EXPECT_EQ(Parts(), (std::vector<std::string>{"NOTES.TXT", "REPORT_2.PDF"}));
}

// Each name that is no readable file says why; the field keeps what was typed so that it can
// be mended, and nothing is copied or recorded.
TEST_F(ComposeAttach, WhatIsNoReadableFileIsRefusedAndTheMessageStaysAsItWas) {
  fs::create_directories(t.Path("DOCS/FOLDER"));
  ASSERT_EQ(mkfifo(t.Path("DOCS/PIPE").c_str(), 0600), 0);
  struct Case {
    std::string typed;
    std::string said;
  } cases[] = {
      {Doc("missing.pdf"), "There is no file " + Doc("missing.pdf") + "."},
      {Doc("FOLDER"), Doc("FOLDER") + " is a directory: name a file in it."},
      {Doc("PIPE"), Doc("PIPE") + " is not a plain file."},
      {"C:\\DOCS\\NONE.TXT", "There is no file C:\\DOCS\\NONE.TXT."},
  };
  for (const Case& c : cases) {
    const int beeps = t.screen.beeps;
    t.keys.Type("ALICE").Key(F(3)).Type(c.typed).Key(kEnter);
    Ended ended = Run(SignedOnRecord());
    EXPECT_TRUE(ended.scriptRanOut);
    EXPECT_TRUE(t.Shows(22, 1, c.said.substr(0, 80))) << c.typed << t.Dump();
    EXPECT_EQ(t.screen.beeps - beeps, 1) << c.typed;
    EXPECT_TRUE(t.Shows(5, 10, c.typed.substr(0, 68))) << c.typed;
    EXPECT_TRUE(t.Shows(7, 3, std::string(76, ' '))) << c.typed;
    EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001")) << c.typed;
  }
  // Gone back and on, the message has no attachments.
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("missing.pdf")).Key(kEnter).Key(F(2)).Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start);
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ATT"));
}

// The mode needs a user it applies to: as root the run is made as "nobody", in a child that
// says what its screen showed.
TEST_F(ComposeAttach, AFileThatCannotBeReadIsRefused) {
  t.WriteBytes("DOCS/secret.pdf", kPdf);
  for (const auto& entry : fs::recursive_directory_iterator(t.root))
    chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  chmod(t.root.c_str(), 0777);
  chmod(t.Path("DOCS/secret.pdf").c_str(), 0);
  const std::string said =
      (Doc("secret.pdf") + " cannot be read: permission denied.").substr(0, 80);
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("secret.pdf")).Key(kEnter);
  const int shown = testing_support::RunUnprivileged([&] {
    Run(SignedOnRecord());
    if (!t.Shows(22, 1, said)) return 1;
    return t.Exists("MAIL/PARTS/ATT00001/SECRET.PDF") ? 2 : 0;
  });
  if (shown == -1) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(shown, 0) << "1: the screen did not say it, 2: a copy was made";
}

TEST_F(ComposeAttach, TooMuchIsRefusedAndF3TakesTheLastFileAway) {
  t.WriteBytes("DOCS/big.bin",
               std::string(static_cast<size_t>(mailstore::kLargestAttachments), 'x'));
  t.WriteBytes("DOCS/one.txt", "one\n");
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("one.txt")).Key(kEnter);
  t.keys.Type(Doc("big.bin")).Key(kEnter);
  Run(SignedOnRecord());
  // One row says it, whatever the length of the path.
  EXPECT_TRUE(
      t.Shows(22, 1, "Too large: one message's files may hold 20 MB in all. Nothing was added."))
      << t.Dump();
  EXPECT_TRUE(t.Shows(23, 1, std::string(80, ' ')));
  EXPECT_EQ(Parts(), std::vector<std::string>{"ONE.TXT"});

  t.keys.Type("ALICE").Key(F(3)).Type(Doc("one.txt")).Key(kEnter).Key(F(3));
  fs::remove_all(t.Path("MAIL/PARTS"));  // the run above ended in the middle
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(22, 1, "Removed ONE.TXT."));
  EXPECT_TRUE(t.Shows(7, 3, std::string(76, ' ')));
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
}

// A first file refused, for its size or at once for being a file of the system, leaves the
// form as it was: the next file is taken, into a folder that is there.
TEST_F(ComposeAttach, AfterARefusedFirstFileTheNextOneIsTaken) {
  const std::string huge = Doc("huge.img");
  {
    std::ofstream(huge).put('x');
    fs::resize_file(huge, 3LL * 1024 * 1024 * 1024);  // sparse: 3 GB that take no room
  }
  const std::string tooLarge = "Too large: one message's files may hold 20 MB in all.";
  struct Case {
    std::string first;
    std::string said;
  } cases[] = {
      {huge, tooLarge},
      {"/proc/self/pagemap", "/proc/self/pagemap is a file of the system (/proc, /sys, /dev)"},
      {"/dev/zero", "/dev/zero is a file of the system (/proc, /sys, /dev), not one to send."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    fs::remove_all(t.Path("MAIL/PARTS"));
    t.keys.Type("ALICE").Key(F(3)).Type(c.first).Key(kEnter);
    Run(SignedOnRecord());
    EXPECT_TRUE(t.Shows(22, 1, c.said)) << t.Dump();
    EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001")) << "nothing is left behind";

    t.keys.Type("ALICE").Key(F(3)).Type(c.first).Key(kEnter);
    // Typed once the copy is over: a key typed during it is not taken (F10 stops it).
    t.keys.KeyWhenAsked(host::keys::kDel).Type(Doc("report 2026.pdf")).Key(kEnter);
    Run(SignedOnRecord());
    EXPECT_TRUE(t.Shows(22, 1, "Attached REPORT_2.PDF (application/pdf).")) << t.Dump();
    EXPECT_EQ(Parts(), std::vector<std::string>{"REPORT_2.PDF"});
  }
}

// F10 during a long copy stops it; nothing of the file is kept and the form goes on.
TEST_F(ComposeAttach, F10StopsALongCopy) {
  t.WriteBytes("DOCS/long.bin", std::string(12 * 1024 * 1024, 'x'));
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("long.bin")).Key(kEnter).Key(F(10));
  Run(SignedOnRecord());
  EXPECT_TRUE(t.Shows(22, 1, "Stopped: nothing was attached.")) << t.Dump();
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
  EXPECT_TRUE(t.Shows(4, 3, "Type the path of a file")) << "still the attach form";
}

TEST_F(ComposeAttach, AMessageGivenUpTakesItsCopiesAlong) {
  // F10 on the envelope.
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("report 2026.pdf")).Key(kEnter).Key(F(2)).Key(F(10));
  Ended ended = Run(SignedOnRecord());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));

  // No text written: the second run abandons the message and its copies.
  t.keys.Type("ALICE").Key(F(3)).Type(Doc("report 2026.pdf")).Key(kEnter).Key(F(2)).Key(F(2));
  ASSERT_TRUE(Run(SignedOnRecord()).start);
  ASSERT_EQ(Parts().size(), 1u);
  t.keys.Key(" ");
  ended = Run(BackFromQuill());
  ASSERT_TRUE(ended.start) << t.Dump();
  EXPECT_EQ(ended.start->program, "WIREPOST");
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
  EXPECT_FALSE(t.Exists("MAIL/COMPOSE.ATT"));
}

}  // namespace
}  // namespace outside_tests
