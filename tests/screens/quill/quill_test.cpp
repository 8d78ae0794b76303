/*
 * Checks the launcher that stands between COMPOSE and COMPOSE1. A test writes COMMON.PAR, queues
 * keys and sets which programs are on the disk, then calls Run, which turns the launcher's way of
 * ending into a value. On the normal path the launcher reads and deletes the file, runs COMPOSE1
 * as a shell command and chains back to COMPOSE with a record. The callerMode in that record tells
 * the outcomes apart: QUILL when COMPOSE1 ran, the COMPOSE taken from the file when it did not.
 */
#include "quill/quill.h"

#include <gtest/gtest.h>

#include "host/testing/recording_programs.h"
#include "kit/program.h"
#include "support/support.h"

namespace {

using host::keys::F;
using testing_support::Repeat;

// COMPOSE has written COMMON.PAR and started the launcher.
class Quill : public ::testing::Test {
 protected:
  // With both programs present no disk prompt appears; the prompt tests take one or both away.
  Quill() { t.programs.installed = {"compose1", "compose"}; }

  // A smaller line count cuts the file off after the values are set: with 5, values[0] to
  // values[4] remain and the box name in values[5] is lost.
  void WriteCommon(const std::string& box, const std::string& dataPath, int lines = 13) {
    std::vector<std::string> values(13);
    values[0] = "ON";
    values[1] = "C";
    values[2] = dataPath;
    values[4] = "COMPOSE";
    values[5] = box;
    values.resize(lines);
    t.WriteLines("COMMON.PAR", values);
  }

  // Runs the launcher; returns the chain to COMPOSE, if it came.
  std::optional<kit::HandoffRecord> Run() {
    // RunQuill leaves by exception. A chain gives a record, EndProgram gives nullopt with ended
    // set, and running out of keys gives nullopt with ended still false.
    try {
      quill::RunQuill(state);
    } catch (const host::ProgramStarted& start) {
      EXPECT_EQ(start.how, "chain");
      EXPECT_EQ(start.program, "COMPOSE");
      return kit::DecodeChainRecord(start.chainRecord);
    } catch (const kit::EndProgram&) {
      ended = true;
    } catch (const host::ScriptExhausted&) {
    }
    return std::nullopt;
  }

  testing_support::TestHost t;
  // Built on the host inside t, so t has to be declared before it.
  quill::QuillState state{*t.host};
  bool ended = false;
};

TEST_F(Quill, RunsCompose1WithTheBoxAndDataDirectoryThenChainsBack) {
  struct Case {
    const char* box;
    const char* dataPath;
    const char* lastArgument;
  } cases[] = {
      {"OUT.BOX", "C:\\MAIL", "C:\\MAIL\\"},
      {"IN.BOX", "C:", "C:\\"},
      {"A;TOUCH X", "C:\\MAIL", "C:\\MAIL\\"},
      {"<B>|C D", "C:\\MAIL", "C:\\MAIL\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // The fixture is shared by the cases, so old commands must go before the count of one below
    // can hold.
    t.programs.shellCommands.clear();
    WriteCommon(c.box, c.dataPath);
    auto record = Run();
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(t.programs.shellCommands.size(), 1u);
    // The box name has to arrive as one unsplit argument, even with blanks, semicolons or
    // redirection signs in it, and the data path gains a closing backslash: C: becomes C:\.
    EXPECT_EQ(t.programs.shellCommands[0],
              (std::vector<std::string>{"COMPOSE1", c.box, c.lastArgument}));
    EXPECT_EQ(record->callerMode, "QUILL");
    EXPECT_EQ(record->boxName, c.box);
    EXPECT_FALSE(t.Exists("COMMON.PAR")) << "deleted once read";
  }
}

TEST_F(Quill, MissingHandoffFileIsIllegalAccess) {
  // The message appears at the cursor, so the cursor is put at a known place first.
  t.display.Locate(4, 10);
  Run();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(t.Shows(4, 10, "ILLEGAL ACCESS"));
  EXPECT_TRUE(t.programs.shellCommands.empty());
  EXPECT_EQ(t.programs.checks, 0);
}

TEST_F(Quill, ShortHandoffFileShowsTheBoxAndSkipsCompose1) {
  WriteCommon("OUT.BOX", "C:\\MAIL", 5);
  t.keys.Key("k");
  auto record = Run();
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(t.Shows(8, 19, "║      An Unexpected Error has Occured."));
  EXPECT_TRUE(t.Shows(10, 58, " 62"));
  EXPECT_TRUE(t.programs.shellCommands.empty()) << "COMPOSE1 is not run";
  EXPECT_EQ(record->callerMode, "COMPOSE") << "as COMMON.PAR gave it";
  EXPECT_TRUE(t.Exists("COMMON.PAR")) << "a short file stays";
}

TEST_F(Quill, F10AtTheUtilityDiskPromptSkipsCompose1) {
  t.programs.installed = {"compose"};
  WriteCommon("OUT.BOX", "C:\\MAIL");
  // The x is ignored, the space makes the launcher look for COMPOSE1.COM a second time, and F10
  // gives up on it.
  t.keys.Type("x").Key(" ").Key(F(10));
  auto record = Run();
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(t.programs.shellCommands.empty());
  EXPECT_EQ(record->callerMode, "COMPOSE");
  EXPECT_FALSE(state.abandoned);
  EXPECT_EQ(t.programs.checks, 3) << "COMPOSE1.COM twice, COMPOSE.EXE once";
  EXPECT_EQ(t.screen.beeps, 0);
}

TEST_F(Quill, ProgramDiskPromptStaysUntilComposeIsBack) {
  t.programs.installed = {"compose1"};
  WriteCommon("OUT.BOX", "C:\\MAIL");
  // COMPOSE1.COM takes check 1. COMPOSE.EXE is missing on checks 2 and 3 and turns up during check
  // 4, so F10 cannot have abandoned this prompt.
  t.programs.onCheck = [&](std::string_view file) {
    if (file == "COMPOSE.EXE" && t.programs.checks == 4) t.programs.installed.insert("compose");
  };
  t.keys.Key(F(10)).Key(F(10)).Key(" ");
  auto record = Run();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(t.programs.checks, 4);
  EXPECT_EQ(record->callerMode, "QUILL");
}

TEST_F(Quill, PromptLayouts) {
  t.programs.installed.clear();
  WriteCommon("OUT.BOX", "C:\\MAIL");
  bool utilityPrompt = false;
  // The second prompt replaces the first, so the first is examined at check 2, after F10 has left
  // it and before the missing COMPOSE.EXE brings up the other.
  t.programs.onCheck = [&](std::string_view file) {
    if (file == "COMPOSE.EXE" && t.programs.checks == 2)
      utilityPrompt = t.Shows(7, 23, "╔" + Repeat(37, "═") + "╗") &&
                      t.Shows(8, 29, "REPLACE THE PROGRAM DISK") &&
                      t.Shows(10, 30, " WITH THE UTILITY  DISK") &&
                      t.Shows(13, 28, "PRESS SPACE BAR WHEN READY");
  };
  t.keys.Key(F(10));
  Run();
  EXPECT_TRUE(utilityPrompt);
  EXPECT_TRUE(t.Shows(8, 29, "REPLACE THE  UTILITY DISK"));
  EXPECT_TRUE(t.Shows(10, 31, "WITH THE PROGRAM DISK"));
  EXPECT_TRUE(t.Shows(11, 61, "╝"));
}

TEST_F(Quill, Compose1ThatCannotStartShowsTheBoxAndGoesOnToCompose) {
  WriteCommon("OUT.BOX", "C:\\MAIL");
  t.programs.onShell = [](const std::vector<std::string>&) -> int {
    throw host::DosError(host::dos::kFileNotFound);
  };
  bool boxShown = false;
  t.programs.onCheck = [&](std::string_view file) {
    // The error box is looked for when COMPOSE.EXE is checked, which is after the failed start and
    // before the chain.
    if (file == "COMPOSE.EXE") boxShown = t.Shows(10, 58, " 53") && t.Shows(10, 37, " 200");
  };
  t.keys.Key("a");
  auto record = Run();
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(record->callerMode, "COMPOSE") << "COMPOSE1 did not run";
}

}  // namespace
