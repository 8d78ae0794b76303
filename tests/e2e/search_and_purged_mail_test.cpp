// The disk utilities with the real programs: the search across every box hands the message it
// found to the filing program's reader, where PgUp, Home and End move through it; a message
// purged in the reader is listed among the purged mail and brought back into its box.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/fs_helpers.h"
#include "support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines = {"From:   BOB", "To:     ME",
                                    "CC:     ", "Subj:   The long report", "Text: "};
  for (int i = 1; i <= n; ++i) lines.push_back("report line " + std::to_string(i));
  return lines;
}

class DiskUtilities : public ::testing::Test {
 protected:
  DiskUtilities() {
    drive = root / "c";
    programs = root / "programs";
    fs::create_directories(programs);
    for (const char* name : {"wirepost", "boxer", "utility"})
      fs::create_symlink(Binary(name), programs / name);
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX", "WORK.BOX"})
      fs::create_directories(drive / "MAIL" / box);
    Message("IN.BOX/MSG1", {"From:   EVE", "To:     ME", "CC:     ", "Subj:   Lunch",
                            "Text: ", "Noon at the usual place?"});
    Message("WORK.BOX/NOTES",
            {"From:   ME", "To:     ME", "CC:     ", "Subj:   Notes", "Text: ", "nothing to see"});
    Message("WORK.BOX/REPORT", Numbered(60));
    Message("WORK.BOX/LAST", {"From:   ME", "Subj:   last of the box", "Text: "});
    WriteFile(drive / "WPOST.PAR", CrLf(ParametersForMe()));
    // Signed on, as a session's end leaves it: the main menu opens at once.
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"}));
  }
  // Each file made after the one before, so that the scans list them in this order.
  void Message(const std::string& relative, const std::vector<std::string>& lines) {
    const fs::path file = drive / "MAIL" / relative;
    WriteFile(file, CrLf(lines));
    testing_support::WaitUntilNewerThan(file.parent_path().string(), file.string());
  }
  Options Suite() const {
    Options options = SuiteOnDrive(programs, drive);
    return options;
  }
  void OpenUtilities(Terminal& term) {
    ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
    term.Send(keys::F(8));
    ASSERT_TRUE(term.WaitForText("Search All Boxes")) << term.Dump();
  }

  testing_support::ScratchDir scratch{"wirepost-utility"};
  fs::path root = scratch.Path(), drive, programs;
};

TEST_F(DiskUtilities, AMessageFoundIsReadInTheFilingProgramAndPagedBackAndForth) {
  Terminal term(Suite());
  ASSERT_NO_FATAL_FAILURE(OpenUtilities(term));
  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("WORDS TO FIND"));
  term.Send("bob");
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("FOUND: 1 MESSAGE OF 4 SEARCHED")) << term.Dump();
  EXPECT_TRUE(term.WaitForText("WORK BOX        2  BOB"));
  term.Send("1\r");

  // The filing program's reader, at the report: the second of the three in WORK.BOX.
  ASSERT_TRUE(term.WaitForTextAtCell(25, 35, "READING REPORT 2 of 3")) << term.Dump();
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "From:   BOB"));
  term.Send(keys::kEnd);
  ASSERT_TRUE(term.WaitForTextAtCell(23, 1, "report line 60")) << term.Dump();
  term.Send(keys::kPgUp);
  // A page back from the end: the first 60 lines shown, as four pages had left them.
  ASSERT_TRUE(term.WaitForTextAtCell(23, 1, "report line 55 ")) << term.Dump();
  term.Send(keys::kHome);
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "From:   BOB")) << term.Dump();
  EXPECT_TRUE(term.WaitForTextAtCell(15, 1, "report line 10 "));
  term.Send(keys::kPgUp);  // on the first page: only the bell
  term.Send(keys::kPgDn);
  ASSERT_TRUE(term.WaitForTextAtCell(23, 1, "report line 25 ")) << term.Dump();

  // F2 goes on in the box's list; F10 leads to the box, the box menu, and the main menu.
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForTextAtCell(25, 35, "READING LAST 3 of 3")) << term.Dump();
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("CURRENT BOX: WORK BOX")) << term.Dump();
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Disk Utilities")) << "the main menu";
  EXPECT_FALSE(term.Shows("Enter your Password"));
}

TEST_F(DiskUtilities, AMessagePurgedInTheReaderIsBroughtBackByTheDiskUtilities) {
  const std::string lunch = ReadFile(drive / "MAIL/IN.BOX/MSG1");
  Terminal term(Suite());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));
  term.Send(keys::F(9));
  ASSERT_TRUE(term.WaitForText("Are you sure you want to Purge this message.  (Y/N)"));
  term.Send("y");
  ASSERT_TRUE(term.WaitForText("No more messages.")) << term.Dump();
  EXPECT_FALSE(fs::exists(drive / "MAIL/IN.BOX/MSG1"));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("Read Message(s)"));
  for (const char* back : {"OTHER BOXES", "Disk Utilities"}) {
    term.Send(keys::F(10));
    ASSERT_TRUE(term.WaitForText(back)) << term.Dump();
  }

  term.Send(keys::F(8));
  ASSERT_TRUE(term.WaitForText("Purged Messages"));
  term.Send(keys::F(6));
  ASSERT_TRUE(term.WaitForText("PURGED MESSAGES: 1, EACH KEPT 30 DAYS")) << term.Dump();
  EXPECT_TRUE(term.WaitForText("IN BOX       MSG1          EVE"));
  term.Send("1\r");
  ASSERT_TRUE(term.WaitForText("MSG1 is back in IN BOX.")) << term.Dump();
  EXPECT_EQ(ReadFile(drive / "MAIL/IN.BOX/MSG1"), lunch);
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("No purged message is kept.")) << term.Dump();
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("Purged Messages"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Disk Utilities"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));
}

}  // namespace
}  // namespace e2e
