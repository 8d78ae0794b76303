// The envelope rules every reader and writer of message files shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailstore/envelope.h"

namespace {

using mailstore::HasLabel;
using mailstore::LabelValue;

TEST(EnvelopeLabel, IsFoundAnywhereInTheLineAndCaseMatters) {
  EXPECT_TRUE(HasLabel("From:   someone", "From: "));
  EXPECT_TRUE(HasLabel("Reply-To: x", "To: "));  // inside a longer word
  EXPECT_TRUE(HasLabel("text then CC: here", "CC: "));
  EXPECT_FALSE(HasLabel("from: someone", "From: "));
  EXPECT_FALSE(HasLabel("To:someone", "To: "));  // the trailing blank is part of the label
  EXPECT_FALSE(HasLabel("", "Subj: "));
}

TEST(EnvelopeValue, IsTakenFromColumnNineUpToTheWidth) {
  struct Case {
    const char* line;
    std::size_t width;
    const char* value;
  } cases[] = {
      {"From:   JONES", 79, "JONES"},
      {"From: ", 79, ""},                  // shorter than 9
      {"From:   ", 79, ""},                // exactly 8
      {"From:   X", 79, "X"},              // exactly 9
      {"  To: far right", 79, "r right"},  // column 9, whatever column the label stood in
      {"Subj:   0123456789", 4, "0123"},
  };
  for (const auto& c : cases) EXPECT_EQ(LabelValue(c.line, c.width), c.value) << c.line;
}

TEST(EnvelopeLine, IsTheLabelFollowedDirectlyByTheValue) {
  EXPECT_EQ(mailstore::EnvelopeLine(mailstore::kToLabel, "SMITH"), "To:     SMITH");
  EXPECT_EQ(mailstore::EnvelopeLine(mailstore::kCcLabel, ""), "CC:     ");
  EXPECT_EQ(mailstore::kFromLabel.size(), 8u);
  EXPECT_EQ(mailstore::kSubjLabel.size(), 8u);
}

TEST(EnvelopeContinuation, ACommaOrACommaAndBlankAnnounceIt) {
  EXPECT_TRUE(mailstore::EndsWithComma("To:     a,"));
  EXPECT_TRUE(mailstore::EndsWithComma("To:     a, "));
  EXPECT_FALSE(mailstore::EndsWithComma("To:     a,  "));
  EXPECT_FALSE(mailstore::EndsWithComma("To:     a"));
  EXPECT_EQ(mailstore::WithoutCommaBlank("a, "), "a,");
  EXPECT_EQ(mailstore::WithoutCommaBlank("a,"), "a,");
  EXPECT_EQ(mailstore::WithoutCommaBlank("a "), "a ");
}

TEST(FieldLines, ValuesArePackedIntoLinesTheReadersContinue) {
  using Lines = std::vector<std::string>;
  const std::string a(30, 'a'), b(30, 'b'), c(30, 'c'), huge(100, 'h');
  struct Case {
    const char* what;
    Lines values;
    Lines lines;
  } cases[] = {
      {"no values", {}, {"To:     "}},
      {"two on a line", {"ann", "bob"}, {"To:     ann, bob"}},
      // "To:     " + a + ", " + b is 70; ", " + c would pass 79, so c starts a line.
      {"a full line goes on", {a, b, c}, {"To:     " + a + ", " + b + ",", c}},
      {"a value too long stands alone", {"ann", huge, "bob"}, {"To:     ann,", huge + ",", "bob"}},
  };
  for (const Case& k : cases) {
    const Lines lines = mailstore::FieldLines(mailstore::kToLabel, k.values, 79);
    EXPECT_EQ(lines, k.lines) << k.what;
    // Every line but the last announces the next, as the reply scan reads it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_TRUE(mailstore::EndsWithComma(lines[i])) << k.what;
  }
}

}  // namespace
