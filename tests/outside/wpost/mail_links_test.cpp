// The headers a reply and the scan need from a received mail, read from its header block.
#include "outside/wpost/format/mail_links.h"

#include <gtest/gtest.h>

namespace {

TEST(MailLinks, TheThreadTheReplyToAndTheDateComeFromTheHeaders) {
  const std::string raw =
      "From: Poster <poster@example.com>\r\n"
      "Reply-To: =?utf-8?q?Caf=C3=A9_List?= <list@lists.example.org>,\r\n"
      " other@example.org\r\n"
      "Message-ID: <3@example.com>\r\n"
      "References: <1@example.com>\r\n"
      "\t<2@example.com>\r\n"
      "Date: Mon, 21 Dec 2026 09:00:00 +0100\r\n"
      "Subject: news\r\n"
      "\r\n"
      "Message-ID: <not@the.header>\r\n";
  // The last Message-ID stands after the empty line and is body text, so it must not replace the
  // one in the headers.
  wpost::MailLinks links = wpost::ReadMailLinks(raw);
  EXPECT_EQ(links.messageId, "<3@example.com>");
  // The two ids come from folded lines; the line end and the tab between them become one space.
  // Reply-To is folded too, and its encoded name is decoded into the PC character set.
  EXPECT_EQ(links.references, "<1@example.com> <2@example.com>");
  EXPECT_EQ(links.replyTo, "Caf\x82 List <list@lists.example.org>, other@example.org");
  // The date is optional, so its presence is asserted before it is read. The hour 09:00 at +0100
  // is 08:00 in UTC.
  ASSERT_TRUE(links.date);
  EXPECT_EQ(*links.date, 1797840000) << "21 Dec 2026 08:00 UTC";
}

TEST(MailLinks, WhatIsMissingOrBrokenIsLeftEmpty) {
  struct Case {
    const char* name;
    std::string raw;
    const char* messageId;
    const char* references;
    // Whether a date could be read at all; its value is not checked in these cases.
    bool dated;
  } cases[] = {
      {"a lone In-Reply-To stands for References",
       "Message-ID: <5@x>\nIn-Reply-To: <4@x>\nDate: Tue, 1 Dec 2026 10:00:00 +0000\n\nhi\n",
       "<5@x>", "<4@x>", true},
      {"an In-Reply-To of two ids says nothing sure", "In-Reply-To: <a@x> <b@x>\n\n", "", "",
       false},
      {"no headers at all", "\nJust text.\n", "", "", false},
      {"an id without brackets", "Message-ID: 5@x\nDate: not a date\n\n", "", "", false},
      {"headers without a body", "Message-ID: <6@x>\n", "<6@x>", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wpost::MailLinks links = wpost::ReadMailLinks(c.raw);
    EXPECT_EQ(links.messageId, c.messageId);
    EXPECT_EQ(links.references, c.references);
    // No case has a Reply-To, and From must not be used in its place.
    EXPECT_EQ(links.replyTo, "");
    EXPECT_EQ(links.date.has_value(), c.dated);
  }
}

TEST(MailLinks, TheHeaderBlockIsReadFromTheDiskAsFarAsItsEmptyLine) {
  const std::string longHeader = "X-Long: " + std::string(20000, 'x') + "\r\n";  // past a read
  const std::string header = "Message-ID: <9@x>\r\n" + longHeader + "Subject: s\r\n\r\n";
  // The body has an empty line of its own, so reading on to the last one would give too much.
  const std::string mail = header + "body\r\n\r\nmore\r\n";
  host::MemoryReader reader(mail);
  EXPECT_EQ(wpost::ReadHeaderText(reader), header);
  // The same reader is used again and gives the headers from the start each time, so a call does
  // not depend on where the one before stopped.
  EXPECT_EQ(wpost::ReadMailLinks(wpost::ReadHeaderText(reader)).messageId, "<9@x>");
  // The limit may cut in the middle of a header line.
  EXPECT_EQ(wpost::ReadHeaderText(reader, 100).size(), 100u) << "no more than the limit";
  host::MemoryReader headersOnly("Message-ID: <8@x>\n");
  // Without an empty line the whole input counts as headers.
  EXPECT_EQ(wpost::ReadHeaderText(headersOnly), "Message-ID: <8@x>\n");
}

TEST(MailLinks, TheFileTimeIsTheDateUnlessItIsLaterThanTheArrivalOrBefore1980) {
  const std::time_t arrival = 1798700000;
  // Only the date matters here; it is the fourth member, after three strings left empty.
  auto at = [](std::optional<std::time_t> date) { return wpost::MailLinks{"", "", "", date}; };
  EXPECT_EQ(wpost::FileTimeOf(at(1797840000), arrival), 1797840000);
  EXPECT_EQ(wpost::FileTimeOf(at(arrival + 3600), arrival), arrival);
  EXPECT_EQ(wpost::FileTimeOf(at(std::nullopt), arrival), arrival);
  EXPECT_EQ(wpost::FileTimeOf(at(0), arrival), arrival);
  // 315532800 is the first second of 1980 in UTC, where DOS file dates begin. The bound is
  // inclusive, so this value is kept, while 0 falls back to the arrival.
  EXPECT_EQ(wpost::FileTimeOf(at(315532800), arrival), 315532800);
}

}  // namespace
