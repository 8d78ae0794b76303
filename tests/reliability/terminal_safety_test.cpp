// Terminal safety: a message, its subject in the scan table, a log and a help topic that hold
// ESC, CSI, OSC, DCS and C1 bytes are shown through the real programs in a terminal. Every such
// byte is a character of the PC character set and must show as its glyph; the bytes sent to
// the terminal must hold no control sequence that came from the data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/harness.h"
#include "host/text/cp437.h"
#include "kit/handoff.h"
#include "support/preload_path.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::keys::F;

// Sequences a terminal would act on: set the title (OSC), ask for the cursor position (CSI 6n,
// 7-bit and as the C1 byte 0x9B), a device control string, and C1 controls alone.
const std::string kHostile = std::string("\x1b]0;WPHACK\x07") +
                             "\x9b"
                             "6n" +
                             "\x1b[6n" +
                             "\x9d"
                             "2;WPHACK\x9c" +
                             "\x1bPWPHACK\x1b\\" + "\x85\x8d\x90\x9f";
// What must never reach the terminal.
const std::string kForbidden[] = {"\x1b]0;WPHACK", "\x1b[6n", "\x1bPWPHACK", "2;WPHACK\x9c"};

class TerminalSafety : public ::testing::Test {
 protected:
  TerminalSafety() {
    drive_ = root_ / "c";
    capture_ = root_ / "capture";
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(drive_ / "MAIL" / box);
    std::vector<std::string> par(46);
    par[0] = "C";
    par[1] = "MAIL";
    par[2] = "1";
    par[11] = "ME";
    par[12] = "x";
    par[32] = " 7";
    Write("WPOST.PAR", par);
    Write("MAIL/IN.BOX/MSG.001",
          {"From:   ALICE", "To:     ME", "Subj:   " + kHostile.substr(0, 14),
           "Text: ", "body " + kHostile});
    Write("MAIL/WPOST.LOG", {"log " + kHostile});
    Write("HELP.FIL", {"6 BOX MENU", "help " + kHostile, "\xE4"});
  }
  void Write(const std::string& relative, const std::vector<std::string>& lines) {
    std::ofstream out(drive_ / relative, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }

  e2e::Options Start(const std::string& program) {
    e2e::Options options;
    options.argv = {e2e::Binary(program), "C:\\"};
    options.cwd = drive_.string();
    options.env["WIREPOST_DRIVE_C"] = drive_.string();
    options.env["WIREPOST_PROGRAMS"] = (root_ / "programs").string();
    options.env["WIREPOST_ANIMATION_MS"] = "0";
    options.env["WIREPOST_BEEP"] = "off";
    options.env["LD_PRELOAD"] = testing_support::PreloadPath(e2e::Binary(TTY_CAPTURE));
    options.env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
    options.env["WIREPOST_TTY_CAPTURE"] = capture_.string();
    return options;
  }

  // The filing program as the main program chains to it, at the message of the box.
  e2e::Options Boxer(const std::string& entryAction) {
    kit::HandoffRecord record;
    record.entryAction = entryAction;
    record.systemDrive = "C";
    record.dataPath = "C:\\MAIL";
    record.systemPath = "C:\\";
    record.boxName = "IN.BOX";
    record.messageNumber = " 1";
    record.messageCount = " 1";
    record.messageList = {"MSG.001"};
    e2e::Options options = Start("boxer");
    options.env["WIREPOST_CHAIN"] = kit::EncodeChainRecord(record);
    return options;
  }

  std::string Captured() const {
    std::ifstream in(capture_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The bytes sent hold no sequence of the data, are valid UTF-8 and hold no C1 control.
  void ExpectCleanOutput() {
    const std::string bytes = Captured();
    // The data did reach the terminal, as text.
    ASSERT_NE(bytes.find("WPHACK"), std::string::npos) << "the data was not captured";
    for (const std::string& bad : kForbidden)
      EXPECT_EQ(bytes.find(bad), std::string::npos) << testing::PrintToString(bad);
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char c = bytes[i];
      size_t length = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
      ASSERT_NE(length, 0u) << "a byte that is no UTF-8 at " << i << ": " << int(c);
      ASSERT_LE(i + length, bytes.size());
      char32_t cp = length == 1 ? c : c & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) {
        ASSERT_EQ(bytes[i + k] & 0xC0, 0x80) << "a broken UTF-8 sequence at " << i;
        cp = cp << 6 | (bytes[i + k] & 0x3F);
      }
      EXPECT_FALSE(cp >= 0x80 && cp <= 0x9F) << "a C1 control at " << i;
      i += length;
    }
  }

  testing_support::ScratchDir scratch_{"wirepost-tty"};
  fs::path root_ = scratch_.Path(), drive_, capture_;
};

TEST_F(TerminalSafety, MessageAndSubjectShowTheirBytesAsGlyphs) {
  e2e::Terminal term(Boxer("MODIFY"));  // back from EDITOR: the message is shown again
  ASSERT_TRUE(term.WaitForText(host::Cp437ToUtf8("body " + kHostile)));
  term.Send(F(10));  // the box action menu
  ASSERT_TRUE(term.WaitForText("Display Scan Table"));
  term.Send(F(3));
  ASSERT_TRUE(term.WaitForText("NORMAL SCAN"));
  term.Send("1");
  ASSERT_TRUE(term.WaitForText(host::Cp437ToUtf8(kHostile.substr(0, 14))));
  term.Kill(SIGTERM);
  term.WaitForExit();
  ExpectCleanOutput();
}

TEST_F(TerminalSafety, HelpTopicShowsItsBytesAsGlyphs) {
  e2e::Terminal term(Boxer("ON"));
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  term.Send(F(1));
  ASSERT_TRUE(term.WaitForText(host::Cp437ToUtf8("help " + kHostile)));
  term.Kill(SIGTERM);
  term.WaitForExit();
  ExpectCleanOutput();
}

TEST_F(TerminalSafety, LogShowsItsBytesAsGlyphs) {
  // The main program signed on, as the communications program hands it back.
  Write("COMMON.PAR", {"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"});
  e2e::Terminal term(Start("wirepost"));
  ASSERT_TRUE(term.WaitForText("Activity & Status Log"));
  term.Send(F(6));
  ASSERT_TRUE(term.WaitForText("Display Activity Log"));
  term.Send(F(3));
  ASSERT_TRUE(term.WaitForText(host::Cp437ToUtf8("log " + kHostile)));
  term.Kill(SIGTERM);
  term.WaitForExit();
  ExpectCleanOutput();
}

}  // namespace
