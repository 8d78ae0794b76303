// Print Scan Table on a real terminal: while a slow printer takes the table, the screen shows
// only "PRINTING SCAN TABLE ", not the scan type box the key was typed on.
#include <filesystem>
#include <string>

#include "e2e/harness.h"
#include "e2e/suite_drive.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(PrintingScanTable, WhileASlowPrinterTakesTheTableTheScreenSaysSo) {
  SuiteDrive suite;
  WriteFile(suite.drive / "MAIL/IN.BOX/IN010188.001",
            CrLf({"From:   BOB", "To:     ME", "CC:     ", "Subj:   hello", "Text: ", "hi"}));
  suite.SignedOn();
  // A printer that takes nothing until the test lets it.
  const fs::path go = suite.root / "go", printed = suite.root / "printed";
  Options options = suite.Wirepost();
  options.env["WIREPOST_LPT1"] = "|while [ ! -e '" + go.string() +
                                 "' ]; do sleep 0.05; done; cat > '" + printed.string() + "'";
  Terminal term(options);
  ASSERT_TRUE(term.WaitForText("Exit to DOS"));
  term.Send(keys::F(5));
  ASSERT_TRUE(term.WaitForText("IN BOX"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Print Scan Table"));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("SCAN TYPE"));
  term.Send("1");
  const testing::AssertionResult shown = term.WaitForText("PRINTING SCAN TABLE");
  const bool scanTypeGone = !term.Shows("SCAN TYPE");
  const std::string screen = term.Dump();
  WriteFile(go, "");  // the printer goes on, whatever the screen showed
  EXPECT_TRUE(shown) << screen;
  EXPECT_TRUE(scanTypeGone) << screen;

  // The box's menu again once the printer has the table, and the table on paper.
  ASSERT_TRUE(term.WaitUntil(
      [&] { return !term.Shows("PRINTING SCAN TABLE") && term.Shows("Print Scan Table"); },
      "the box action menu"))
      << term.Dump();
  EXPECT_NE(ReadFile(printed).find(" NORMAL SCAN OF IN BOX"), std::string::npos);
  EXPECT_NE(ReadFile(printed).find("BOB"), std::string::npos);
}

}  // namespace
}  // namespace e2e
