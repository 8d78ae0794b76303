/*
 * Checks the two ways in which one program passes its state to the next. The file COMMON.PAR holds
 * thirteen values, one to a line, and is deleted once it has been read in full. The chain record
 * is a single encoded text that also carries the message count and the message list, and ChainTo
 * hands it over while starting the other program. On the test host that start appears as a
 * ProgramStarted exception, which is where the record can be examined.
 */
#include "kit/handoff.h"

#include <gtest/gtest.h>

#include "support/support.h"

namespace {

using testing_support::TestHost;

// Every value first gets its own number, so two values exchanged on the way would be noticed. Some
// are then replaced by texts with commas, quotation marks and leading blanks, which a format that
// splits or trims its lines would damage.
kit::HandoffRecord SampleRecord() {
  kit::HandoffRecord r;
  for (int n = 1; n <= kit::HandoffRecord::kValues; ++n) r.Value(n) = "value " + std::to_string(n);
  r.boxName = "IN.BOX";
  r.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.007";
  r.callerMode = "say \"hi\", then go";
  r.spare10 = "  leading blanks, commas,,";
  return r;
}

TEST(HandoffFile, RoundTripKeepsCommasQuotationMarksAndBlanks) {
  TestHost t;
  kit::HandoffRecord written = SampleRecord();
  kit::WriteHandoffFile(*t.host, written);
  auto lines = t.ReadLines("COMMON.PAR");
  ASSERT_EQ(lines.size(), 13u);
  // The value stands in its line without added quotation marks; the line end alone separates
  // values.
  EXPECT_EQ(lines[4], "say \"hi\", then go");
  kit::HandoffRecord read;
  kit::ReadHandoffFile(*t.host, read);
  for (int n = 1; n <= 13; ++n) EXPECT_EQ(read.Value(n), written.Value(n)) << n;
  EXPECT_EQ(read.messageCount, "") << "the fourteenth value is not in the file";
  EXPECT_FALSE(t.Exists("COMMON.PAR")) << "deleted once read";
}

TEST(HandoffFile, ShortFileKeepsWhatWasReadAndStays) {
  TestHost t;
  // Five values where thirteen are expected. Those five are taken over, the box name further on
  // keeps its old content, and the file is not deleted because the reading did not finish.
  t.WriteLines("COMMON.PAR", {"ON", "C", "C:\\MAIL", "", "QUILL"});
  kit::HandoffRecord r;
  r.boxName = "OLD.BOX";
  try {
    kit::ReadHandoffFile(*t.host, r);
    FAIL() << "a short file is a failure";
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, 62);
  }
  EXPECT_EQ(r.entryAction, "ON");
  EXPECT_EQ(r.callerMode, "QUILL");
  EXPECT_EQ(r.boxName, "OLD.BOX");
  EXPECT_TRUE(t.Exists("COMMON.PAR"));
}

TEST(HandoffFile, MissingFileIsFileNotFound) {
  TestHost t;
  kit::HandoffRecord r;
  try {
    kit::ReadHandoffFile(*t.host, r);
    FAIL();
  } catch (const host::DosError& e) {
    EXPECT_EQ(e.code, 53);
  }
}

TEST(HandoffFile, LineBreaksInAValueAreStrippedSoNoLineSplits) {
  TestHost t;
  kit::HandoffRecord r;
  // A line break left in a value would make an extra line and move each later value down by one.
  // Only the break characters go, so the text on both sides is joined.
  r.entryAction = "ON\r\nEVIL";
  r.systemPath = "C:\\\n";
  kit::WriteHandoffFile(*t.host, r);
  auto lines = t.ReadLines("COMMON.PAR");
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "ONEVIL");
  EXPECT_EQ(lines[12], "C:\\");
}

TEST(ChainRecord, CarriesEveryValueAndTheMessageListExactly) {
  kit::HandoffRecord r = SampleRecord();
  r.messageCount = " 3";
  r.messageList = {"MSG1", "A,B", "100%\"X\""};
  // The length is given so that all seven bytes are taken. The literal "%41" has to come back as
  // those three characters, not decoded into "A".
  r.spare11 = std::string("\x01\x7F\xE4\xFF%41", 7);
  auto decoded = kit::DecodeChainRecord(kit::EncodeChainRecord(r));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, r);
  EXPECT_EQ(kit::EncodeChainRecord(r).find('\0'), std::string::npos);
}

// A whole scan table of 9,999 names travels; a longer list keeps its first 9,999.
TEST(ChainRecord, CarriesAWholeScanTable) {
  kit::HandoffRecord r = SampleRecord();
  for (int n = 1; n <= 9999; ++n) r.messageList.push_back("IN0103" + std::to_string(n));
  auto decoded = kit::DecodeChainRecord(kit::EncodeChainRecord(r));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, r);
  // The ten-thousandth name is dropped without an error, and the record still decodes.
  r.messageList.push_back("ONE.MORE");
  decoded = kit::DecodeChainRecord(kit::EncodeChainRecord(r));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->messageList.size(), 9999u);
  EXPECT_EQ(decoded->messageList.back(), "IN01039999");
}

TEST(ChainRecord, AnythingButAWholeRecordDecodesToNothing) {
  // Each case spoils one thing: the length, the ending, the heading, the last number, an escape
  // that is not hexadecimal, or the total size. The decoder answers with nothing at all, so a
  // caller is not given a half-filled record.
  std::string good = kit::EncodeChainRecord(SampleRecord());
  std::vector<std::string> bad = {
      "",
      "garbage",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),
      good + "extra\n",
      "WIREPOST-CHAIN 2" + good.substr(16),
      good.substr(0, good.rfind("0\n")) + "99\n",
      good.substr(0, 20) + "%G1" + good.substr(23),
      std::string(9 * 1024 * 1024, 'A'),
  };
  for (const auto& text : bad) EXPECT_FALSE(kit::DecodeChainRecord(text).has_value());
}

TEST(ChainTo, HandsTheEncodedRecordAndTheMessageFilesHostPath) {
  TestHost t;
  t.programs.installed = {"editor"};
  kit::HandoffRecord r = SampleRecord();
  r.messagePath = "C:\\MAIL\\OUT.BOX\\OUT.007";
  try {
    kit::ChainTo(*t.host, r, "EDITOR");
    FAIL() << "ChainTo returns only on failure";
  } catch (const host::ProgramStarted& s) {
    EXPECT_EQ(s.program, "EDITOR");
    auto decoded = kit::DecodeChainRecord(s.chainRecord);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, r);
    EXPECT_EQ(s.messageHostPath, (t.root / "MAIL/OUT.BOX/OUT.007").string());
  }
}

}  // namespace
