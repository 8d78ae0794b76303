// What an answer takes from the message answered, and the reply envelope made of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailstore/reply_scan.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds the lines as a reader does, stopping where the scan says.
mailstore::ReplyScan Scan(const Lines& lines, bool all) {
  // The flag is fixed when the scan is made, so one message needs a separate scan for each kind of
  // answer.
  mailstore::ReplyScan scan(all);
  // Feed returns false once the envelope is complete. Feeding on after that could let lines of the
  // message text replace what was gathered.
  for (const auto& line : lines)
    if (!scan.Feed(line)) break;
  return scan;
}

// The same flag must go to the scan and to the envelope, since the one gathers the lines that the
// other writes.
Lines Reply(const Lines& message, bool all) {
  return mailstore::ReplyEnvelope(Scan(message, all), "ME", all);
}

TEST(ReplySubject, GetsReInFrontOrKeepsTheOneItHas) {
  struct Case {
    const char* subjectLine;
    const char* subject;
  } cases[] = {
      {"Subj:   lunch", "RE: lunch"},
      {"Subj:   RE: lunch", "RE: lunch"},  // no second "RE: "
      {"Subj:   Re: Files", "Re: Files"},  // nor before the "Re:" of mail, in any case
      {"Subj:   re: files", "re: files"},
      {"Subj:   rE:files", "rE:files"},
      {"Subj:    Re: indented", " Re: indented"},
      {"Subj:   Re", "RE: Re"},
      {"Subj:   Rex: dogs", "RE: Rex: dogs"},
      {"Subj:   Are: you there", "RE: Are: you there"},
      {"Subj:   Fwd: Re: news", "RE: Fwd: Re: news"},
      {"Subj:   ", "RE: "},
      {"Subj:   "
       "0123456789012345678901234567890123456789012345678901234",
       "RE: 01234567890123456789012345678901234567890123456789"},  // cut to 50, then "RE: "
      {"Subj:   Re: 45678901234567890123456789012345678901234567890123456789",
       "Re: 4567890123456789012345678901234567890123456789"},  // cut to 50 all the same
  };
  for (const auto& c : cases) {
    for (bool all : {false, true}) {
      auto scan = Scan({"From:   BOB", c.subjectLine}, all);
      EXPECT_EQ(scan.Subject(), c.subject) << c.subjectLine;
    }
  }
}

// "hi" has no "RE: ", so that line ends the scan and the From: line in the text is never read.
TEST(ReplyScan, StopsAtTheFirstPlainSubjectLine) {
  auto scan = Scan({"From:   BOB", "Subj:   hi", "Text: ", "From:   EVE"}, false);
  EXPECT_EQ(scan.Sender(), "BOB");
}

// A subject with "RE: " does not end the scan, so text lines holding a label still count. Values
// start at column 9 wherever the label stands: "quoted F" is skipped in one line and "see RE: " in
// the other, which leaves "other" with no prefix.
TEST(ReplyScan, AReplySubjectReadsOnAndLaterLinesReplaceTheValues) {
  Lines message = {"From:   BOB", "Subj:   RE: hi", "Text: ", "quoted From:   EVE",
                   "see RE: other"};
  for (bool all : {false, true}) {
    auto scan = Scan(message, all);
    EXPECT_EQ(scan.Sender(), "rom:   EVE") << all;  // column 9 of the line, not of the label
    EXPECT_EQ(scan.Subject(), "other") << all;
  }
}

// A From: line of six characters ends before column 9 and gives an empty sender, the same result
// as a message with no From: line.
TEST(ReplyScan, AShortFromLineGivesNoSender) {
  EXPECT_EQ(Scan({"From: ", "Subj:   x"}, false).Sender(), "");
  EXPECT_EQ(Scan({"no envelope", "Subj:   x"}, true).Sender(), "");
}

TEST(ReplyEnvelope, ToTheAuthorHasAnEmptyCopyLine) {
  // Neither ANN nor SUE may appear in the answer, as only the author is written to here.
  Lines reply = Reply({"From:   BOB", "To:     ME, ANN", "CC:     SUE", "Subj:   hi"}, false);
  EXPECT_EQ(reply, (Lines{"From:   ME", "To:     BOB", "CC:     ", "Subj:   RE: hi", "Text: "}));
}

TEST(ReplyEnvelope, ToAllWithAToLineWithoutContinuation) {
  // BOB gets a comma only because ANN follows; with nobody to add, the To: line ends without one.
  Lines reply = Reply({"From:   BOB", "To:     ANN", "Subj:   hi"}, true);
  EXPECT_EQ(reply,
            (Lines{"From:   ME", "To:     BOB,", "ANN", "CC:     ", "Subj:   RE: hi", "Text: "}));
}

TEST(ReplyEnvelope, ToAllWithoutAToLineMatchesTheAnswerToTheAuthor) {
  Lines message = {"From:   BOB", "Subj:   hi"};
  EXPECT_EQ(Reply(message, true), Reply(message, false));
}

TEST(ReplyEnvelope, ToAllCopiesContinuationLines) {
  // What carries a list on is the comma ending the line before, not indentation: UNA is taken
  // because TOM's line ends in one, and ED's line closes the recipients by having none.
  Lines message = {
      "From:   BOB",
      "To:     ANN, ",  // continues, ", " form
      "   CAROL,",      // recipient continuation keeps its indentation
      "   DAVE, ",      // loses its final blank
      "   ED",          // last one
      "CC:     SUE, ",  // kept whole, final blank included
      "        TOM,",   // four blanks: from column 9
      "UNA, ",          // not indented: whole, without the final blank
      "        VIC",   "Subj:   hi",
  };
  Lines reply = Reply(message, true);
  EXPECT_EQ(reply, (Lines{"From:   ME", "To:     BOB,", "ANN, ", "   CAROL,", "   DAVE,", "   ED",
                          "CC:     SUE, ", "TOM,", "UNA,", "VIC", "Subj:   RE: hi", "Text: "}));
}

// ANN stands on the To: line itself and is not counted among the continuation lines, so the list
// starts at R1. Of R1 to R36 thirty are kept and six dropped; of C1 to C45 forty are kept and five
// dropped.
TEST(ReplyEnvelope, ToAllKeepsTheFirstThirtyRecipientAndFortyCopyLines) {
  Lines message = {"From:   BOB", "To:     ANN,"};
  for (int i = 1; i <= 35; ++i) message.push_back("R" + std::to_string(i) + ",");
  message.push_back("R36");
  message.push_back("CC:     SUE,");
  for (int i = 1; i <= 44; ++i) message.push_back("C" + std::to_string(i) + ",");
  message.push_back("C45");
  message.push_back("Subj:   hi");
  auto scan = Scan(message, true);
  // These size checks are ASSERTs because front() and back() are undefined on an empty vector.
  ASSERT_EQ(scan.Recipients().size(), mailstore::kMaxRecipientLines);
  EXPECT_EQ(scan.Recipients().front(), "R1,");
  EXPECT_EQ(scan.Recipients().back(), "R30,");
  EXPECT_EQ(scan.DroppedRecipients(), 6);
  ASSERT_EQ(scan.Copies().size(), mailstore::kMaxCopyLines);
  EXPECT_EQ(scan.Copies().back(), "C40,");
  EXPECT_EQ(scan.DroppedCopies(), 5);
  // Lines over the limit are still read and counted, so the scan gets past them to the subject.
  EXPECT_EQ(scan.Subject(), "RE: hi");
}

}  // namespace
