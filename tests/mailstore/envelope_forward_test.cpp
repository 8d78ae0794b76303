// The envelope a forward writes from its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailstore/forward_envelope.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  // Only the lines that a case fills in are named, so gaps between them are easy to set up; lines
  // not named keep the value the fields start with.
  std::vector<std::pair<int, std::string>> to, cc;  // (line 1-6, text)
  Lines expected;                                   // between "From:" and "Subj:"
};

Lines Envelope(const Case& c) {
  mailstore::ForwardEnvelopeFields fields;
  for (const auto& [i, text] : c.to) fields.to[i - 1] = text;
  for (const auto& [i, text] : c.cc) fields.cc[i - 1] = text;
  fields.subject = "news";
  return mailstore::ForwardEnvelope(fields, "ME");
}

TEST(ForwardEnvelope, CommaRules) {
  const Case cases[] = {
      {"one recipient", {{1, "ANN"}}, {}, {"To:     ANN", "CC:     "}},
      {"two lines joined by a comma",
       {{1, "ANN"}, {2, "BOB"}},
       {},
       {"To:     ANN,", "BOB", "CC:     "}},
      {"a typed comma is not doubled",
       {{1, "ANN,"}, {2, "BOB"}},
       {},
       {"To:     ANN,", "BOB", "CC:     "}},
      {"line 2 empty: line 1 gets no comma",
       {{1, "ANN"}, {3, "CAT"}},
       {},
       {"To:     ANN", "CAT", "CC:     "}},
      {"line 6 loses one trailing comma",
       {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F,,"}},
       {},
       {"To:     A,", "B,", "C,", "D,", "E,", "F,", "CC:     "}},
      {"a comma at the end of line 5 stays with line 6 empty",
       {{1, "A"}, {5, "E,"}},
       {},
       {"To:     A", "E,", "CC:     "}},
      {"line 6 of a lone comma is not written",
       {{1, "A"}, {6, ","}},
       {},
       {"To:     A", "CC:     "}},
      {"CC only on line 3 is not written", {{1, "A"}}, {{3, "SUE"}}, {"To:     A", "CC:     "}},
      {"CC on line 2 only: the label and a comma",
       {{1, "A"}},
       {{2, "SUE"}},
       {"To:     A", "CC:     ,", "SUE"}},
      {"CC lines 1 to 3",
       {{1, "A"}},
       {{1, "S"}, {2, "T"}, {3, "U,"}},
       {"To:     A", "CC:     S,", "T,", "U,"}},
      {"CC line 6 loses its comma",
       {{1, "A"}},
       {{1, "S"}, {6, "Z,"}},
       {"To:     A", "CC:     S", "Z"}},
  };
  for (const auto& c : cases) {
    // The sender, subject and text lines are the same in every case, so they are added here around
    // the lines from the table.
    Lines expected = {"From:   ME"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back("Subj:   news");
    expected.push_back("Text: ");
    EXPECT_EQ(Envelope(c), expected) << c.name;
  }
}

}  // namespace
