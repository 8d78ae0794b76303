// The road of a typical event, answering a message, with the real programs in a terminal: the
// main menu opens the filing program, message 1 of IN.BOX is answered, a stand-in EDITOR adds
// the text, the compose filing options keep the reply and the way back ends in the main menu
// without a second password.
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class RoadAnswer : public ::testing::Test {
 protected:
  RoadAnswer() {
    drive = root / "c";
    programs = root / "programs";
    fs::create_directories(programs);
    for (const char* name : {"wirepost", "boxer"})
      fs::create_symlink(Binary(name), programs / name);
    // EDITOR: adds the reply's text and hands the record back to the filing program.
    WriteScript(programs / "editor",
                "printf 'See you at noon.\\r\\n' >> \"$WIREPOST_MESSAGE_FILE\"\n"
                "exec \"$WIREPOST_PROGRAMS/boxer\"");

    std::vector<std::string> params = ParametersForMe();
    params[32] = " 7";
    WriteFile(drive / "WPOST.PAR", CrLf(params));
    for (const char* box : {"OUT.BOX", "SENT.BOX"}) fs::create_directories(drive / "MAIL" / box);
    WriteFile(drive / "MAIL/IN.BOX/MSG1", CrLf({"From:   BOB", "To:     ME", "CC:     ",
                                                "Subj:   lunch", "Text: ", "Lunch tomorrow?"}));
    // As WPOST leaves it: signed on, so the main program opens its main menu at once.
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"}));
  }

  Options Wirepost() const { return SuiteOnDrive(programs, drive); }

  testing_support::ScratchDir scratch{"wirepost-road"};
  fs::path root = scratch.Path(), drive, programs;
};

TEST_F(RoadAnswer, FromTheMainMenuToAReplyInTheOutBoxAndBack) {
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  EXPECT_FALSE(fs::exists(drive / "COMMON.PAR"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING MSG1"));
  ASSERT_TRUE(term.WaitForTextAtCell(6, 1, "Lunch tomorrow?"));
  term.Send(keys::F(6));
  ASSERT_TRUE(term.WaitForText("A N S W E R    A    M E S S A G E"));
  term.Send(keys::F(3));

  // EDITOR runs and chains back: the compose filing options for the reply.
  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("READING MSG1"));
  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "From:   BOB"));

  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Read Message(s)"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();

  EXPECT_EQ(ReadFile(drive / "MAIL/OUT.BOX/OUT.007"),
            CrLf({"From:   ME", "To:     BOB", "CC:     ", "Subj:   RE: lunch",
                  "Text: ", "See you at noon."}));
  std::string params = ReadFile(drive / "WPOST.PAR");
  std::vector<std::string> lines;
  std::istringstream in(params);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 33u);
  EXPECT_EQ(lines[32], " 8\r");
  EXPECT_EQ(ReadFile(drive / "MAIL/IN.BOX/MSG1"),
            CrLf({"From:   BOB", "To:     ME", "CC:     ", "Subj:   lunch",
                  "Text: ", "Lunch tomorrow?"}));
}

}  // namespace
}  // namespace e2e
