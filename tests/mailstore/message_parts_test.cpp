/*
 * Feeds hand-built message lines to ReadMessageParts and compares the recipients, copies, subject
 * and text it returns. The cases share no state: they cover recipient lists that run over several
 * lines, label lines that are left out, and text that resembles a label.
 */
#include "mailstore/message_parts.h"

#include <gtest/gtest.h>

namespace mailstore {
namespace {

using Lines = std::vector<std::string>;

TEST(ReadMessageParts, ReadsTheEnvelopeTheFilingProgramWrites) {
  MessageParts m = ReadMessageParts({"From:   JSMITH", "To:     jane@example.com,",
                                     "bob@example.com", "CC:     carol@example.com",
                                     "Subj:   Lunch", "Text: ", "Hello,", "", "see you."});
  // The comma that ends a recipient line stays in the entry, while the label and its padding are
  // stripped.
  EXPECT_EQ(m.to, (Lines{"jane@example.com,", "bob@example.com"}));
  EXPECT_EQ(m.cc, (Lines{"carol@example.com"}));
  EXPECT_EQ(m.subject, "Lunch");
  EXPECT_EQ(m.text, (Lines{"Hello,", "", "see you."}));
}

TEST(ReadMessageParts, ContinuationLinesIndentedToColumnNineAndBlankOnesAreSkipped) {
  MessageParts m = ReadMessageParts({"From:   JSMITH", "To:     a@x.org,", "", "        b@x.org, ",
                                     "CC:     ", "    c@x.org", "Subj:   S", "Text: "});
  EXPECT_EQ(m.to, (Lines{"a@x.org,", "b@x.org,"}));
  EXPECT_EQ(m.cc, (Lines{"c@x.org"}));
  EXPECT_TRUE(m.text.empty());
}

TEST(ReadMessageParts, TextLinesThatLookLikeLabelsStayText) {
  MessageParts m = ReadMessageParts({"From:   ME", "To:     a@x.org", "CC:     ", "Subj:   S",
                                     "Text: ", "To: someone else", "Subj: not a subject"});
  // Once Text: is passed, a label adds no recipient and S is not replaced.
  EXPECT_EQ(m.to, (Lines{"a@x.org"}));
  EXPECT_EQ(m.subject, "S");
  EXPECT_EQ(m.text, (Lines{"To: someone else", "Subj: not a subject"}));
}

TEST(ReadMessageParts, WithoutATextLineTheTextFollowsTheSubject) {
  MessageParts m =
      ReadMessageParts({"From:   ME", "To:     a@x.org", "Subj:   S", "first", "second"});
  EXPECT_EQ(m.text, (Lines{"first", "second"}));
}

TEST(ReadMessageParts, TextOnTheLabelLineIsTheFirstLineOfText) {
  MessageParts m = ReadMessageParts({"To:     a@x.org", "Subj:   S", "Text: hello", "x"});
  EXPECT_EQ(m.text, (Lines{"hello", "x"}));
}

}  // namespace
}  // namespace mailstore
