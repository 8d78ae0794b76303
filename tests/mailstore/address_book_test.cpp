// The address book beside the boxes: one entry an address (told apart without regard to case),
// the newest first and only the newest kept, in a file of mode 0600; and a mutt alias file
// read as data, whatever it holds.
#include "mailstore/address_book.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/support.h"

namespace {

using mailstore::BookEntry;
using Book = std::vector<BookEntry>;
namespace fs = std::filesystem;

TEST(AddressBook, AnAddressAddedAgainMovesToTheFrontAndKeepsItsNameUnlessANewOneComes) {
  // The book is listed newest first, so Alice starts ahead of Bob, and each case below checks the
  // order as well as the contents.
  const Book book = {{"Alice Green", "alice@example.org"}, {"Bob", "bob@example.org"}};
  EXPECT_EQ(mailstore::WithAdded(book, {{"", "BOB@Example.ORG"}}),
            (Book{{"Bob", "BOB@Example.ORG"}, {"Alice Green", "alice@example.org"}}))
      << "the address as last written, the name the book had";
  EXPECT_EQ(mailstore::WithAdded(book, {{"Robert Stone", "bob@example.org"}}),
            (Book{{"Robert Stone", "bob@example.org"}, {"Alice Green", "alice@example.org"}}));
  // Two additions in one call keep their own order ahead of the older entries. Alice comes with an
  // empty name and still has "Alice Green" afterwards, while Bob, who was not added, drops to the
  // end.
  EXPECT_EQ(mailstore::WithAdded(book, {{"Carol", "carol@example.org"}, {"", "alice@example.org"}}),
            (Book{{"Carol", "carol@example.org"},
                  {"Alice Green", "alice@example.org"},
                  {"Bob", "bob@example.org"}}))
      << "the first added is the newest";
}

TEST(AddressBook, WhatIsNoAddressStaysOutAndNamesAreCleaned) {
  // The first seven entries must be refused: an empty address, then one each with a blank, a
  // comma, angle brackets, backquotes and bytes outside ASCII, and one of 255 letters. The last
  // three stay, in the order given.
  const Book added = {{"A", ""},
                      {"B", "two words@example.org"},
                      {"C", "a,b@example.org"},
                      {"D", "<d@example.org>"},
                      {"E", "`touch x`@example.org"},
                      {"F", "caf\xC3\xA9@example.org"},
                      {"G", std::string(255, 'g')},
                      {"\"Quoted\tName\"", "ok@example.org"},
                      {std::string(300, 'n'), "long@example.org"},
                      {"", "jane"}};
  const Book kept = mailstore::WithAdded({}, added);
  // An ASSERT, since the indexing below would run past the end of a shorter result.
  ASSERT_EQ(kept.size(), 3u);
  // The quotes are dropped and the tab becomes a blank; a tab left in a name would clash with the
  // one that separates the fields in the book's file.
  EXPECT_EQ(kept[0], (BookEntry{"Quoted Name", "ok@example.org"}));
  EXPECT_EQ(kept[1].name, std::string(mailstore::kLongestBookName, 'n'));
  EXPECT_EQ(kept[2], (BookEntry{"", "jane"})) << "a local user's name is an address";
  // A name cut at the limit never splits a UTF-8 character.
  const std::string accents = std::string(199, 'x') + "\xC3\xA9";
  // The é takes two bytes, so the name is 201 bytes long. It is dropped whole, leaving 199 bytes
  // and not 200 with half a character at the end.
  EXPECT_EQ(mailstore::WithAdded({}, {{accents, "a@b"}})[0].name, std::string(199, 'x'));
}

TEST(AddressBook, HoldsTheNewestFiveThousand) {
  Book old;
  // old0 is the newest and old4999 the oldest, because position alone tells the age.
  for (int i = 0; i < 5000; ++i) old.push_back({"", "old" + std::to_string(i) + "@example.org"});
  const Book merged = mailstore::WithAdded(old, {{"", "new1@x"}, {"", "new2@x"}});
  ASSERT_EQ(merged.size(), mailstore::kAddressBookEntries);
  EXPECT_EQ(merged[0].address, "new1@x");
  EXPECT_EQ(merged[1].address, "new2@x");
  // 2 new and 5000 old entries make 5002; cutting to 5000 takes old4998 and old4999 off the end.
  EXPECT_EQ(merged.back().address, "old4997@example.org") << "the two oldest are gone";
}

TEST(AddressBookFile, IsWrittenWithMode0600AndReadBackNewestFirst) {
  testing_support::TestHost t;
  fs::create_directories(t.Path("MAIL"));
  EXPECT_TRUE(mailstore::ReadAddressBook(*t.dosfs, "C:\\MAIL").empty()) << "no book yet";
  mailstore::AddToAddressBook(*t.dosfs, "C:\\MAIL", {{"José García", "jg@example.es"}});
  mailstore::AddToAddressBook(*t.dosfs, "C:\\MAIL",
                              {{"Alice", "alice@example.org"}, {"", "JG@example.es"}});
  // The raw bytes fix the file's format: address, tab, name and CR LF on each line, newest first.
  EXPECT_EQ(t.ReadBytes("MAIL/ADDRESS.DAT"),
            "alice@example.org\tAlice\r\nJG@example.es\tJosé García\r\n")
      << "names in UTF-8 as mail carries them";
  struct stat st {};
  ASSERT_EQ(stat(t.Path("MAIL/ADDRESS.DAT").c_str(), &st), 0);
  // The mask strips the file type bits from st_mode and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(mailstore::ReadAddressBook(*t.dosfs, "C:\\MAIL"),
            (Book{{"Alice", "alice@example.org"}, {"José García", "JG@example.es"}}));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(t.Path("MAIL")))
    left.push_back(e.path().filename().string());
  // With a single name expected, the unspecified order of a directory listing does not matter.
  EXPECT_EQ(left, std::vector<std::string>{"ADDRESS.DAT"}) << "no temporary file stays";
}

TEST(AddressBookFile, ABookEditedByHandIsReadAsFarAsItHoldsEntries) {
  testing_support::TestHost t;
  // A line without a tab is an address without a name, a bare LF ends a line as well as CR LF, and
  // the last line needs no ending. The empty line, the one with blanks in its address and the one
  // of over 20000 bytes are skipped without stopping the read.
  t.WriteBytes("MAIL/ADDRESS.DAT",
               "bare@example.org\r\n"
               "\r\n"
               "not an address\tSomeone\r\n"
               "a@example.org\tFirst\r\n"
               "A@EXAMPLE.ORG\tSecond\n" +
                   std::string(20000, 'z') + "\tlong\r\n" + "last@example.org\tLast");
  // Of two lines with the same address the earlier wins, with its name and spelling, as it is the
  // newer entry.
  EXPECT_EQ(
      mailstore::ReadAddressBook(*t.dosfs, "C:\\MAIL"),
      (Book{{"", "bare@example.org"}, {"First", "a@example.org"}, {"Last", "last@example.org"}}));
}

TEST(AliasFile, EveryAliasOfAddressesIsReadAndAnythingElsePassedOver) {
  const std::string text =
      "# my aliases\n"
      "alias alice Alice Green <alice@example.org>\n"
      "alias\tbob\t\"Stone, Bob\" <bob@example.org>   \r\n"
      "alias carol carol@example.org (Carol King)\n"
      "alias dave dave@example.org\n"
      "alias -group work -group friends eve Eve <eve@example.org>\n"
      "alias team frank@example.org, Grace <grace@example.org>\n"
      "alias cmd `cat /etc/passwd`\n"
      "alias sub $(touch owned) <$(id)>\n"
      "alias pipe Pipe <x@example.org>|sh\n"
      "alias semi Semi;rm -rf ~ <semi@example.org>\n"
      "set alias_file=~/.mutt/other\n"
      "source ~/.mutt/more\n"
      "alias long Long <long@example.org> " +
      std::string(10000, 'x') +
      "\n"
      "alias cont Cont \\\n"
      "<cont@example.org>\n"
      "alias\n"
      "alias nick\n"
      "aliasx Wrong <wrong@example.org>\n"
      "alias last Last <last@example.org>";
  // The team alias gives two entries, and the -group options are skipped. Text after the closing
  // bracket rules out pipe, though blanks there do not harm bob. A backslash does not join lines,
  // so neither half of cont gives an entry.
  EXPECT_EQ(mailstore::ParseAliases(text), (Book{{"Alice Green", "alice@example.org"},
                                                 {"Stone, Bob", "bob@example.org"},
                                                 {"Carol King", "carol@example.org"},
                                                 {"", "dave@example.org"},
                                                 {"Eve", "eve@example.org"},
                                                 {"", "frank@example.org"},
                                                 {"Grace", "grace@example.org"},
                                                 {"Semi;rm -rf ~", "semi@example.org"},
                                                 {"Last", "last@example.org"}}));
}

TEST(AliasFile, IsOfferedAfterTheBookAndNothingInItIsRun) {
  testing_support::TestHost t;
  fs::create_directories(t.Path("MAIL"));
  mailstore::AddToAddressBook(*t.dosfs, "C:\\MAIL", {{"Alice", "alice@example.org"}});
  // A path on the host, so either touch command below would create this very file if a shell ever
  // ran it.
  const std::string marker = t.Path("RAN").string();
  t.WriteBytes("aliases",
               "alias a Alice Again <ALICE@example.org>\n"
               "alias r `touch " +
                   marker +
                   "` <r@example.org>\n"
                   "alias s $(touch " +
                   marker + ") <s@example.org>\n");
  // The book is found by its DOS path but the alias file by its host path.
  const mailstore::OfferedAddresses offered =
      mailstore::AddressesOffered(*t.dosfs, "C:\\MAIL", t.Path("aliases").string());
  EXPECT_EQ(offered.problem, "");
  EXPECT_EQ(offered.entries, (Book{{"Alice", "alice@example.org"},
                                   {"`touch " + marker + "`", "r@example.org"},
                                   {"$(touch " + marker + ")", "s@example.org"}}))
      << "the book's Alice once; a name is text, whatever characters it holds";
  EXPECT_FALSE(t.Exists("RAN"));
}

TEST(AliasFile, OneThatCannotBeReadIsSaidAndTheBookOfferedAllTheSame) {
  testing_support::TestHost t;
  fs::create_directories(t.Path("MAIL"));
  mailstore::AddToAddressBook(*t.dosfs, "C:\\MAIL", {{"Alice", "alice@example.org"}});
  const Book book = {{"Alice", "alice@example.org"}};
  struct Case {
    const char* what;
    // A function, so that each file is made when the loop reaches its case.
    std::function<std::string()> path;
    std::string problem;
  } cases[] = {
      {"none set", [] { return std::string(); }, ""},
      {"missing", [&] { return t.Path("nothing/here").string(); }, ""},
      {"a directory",
       [&] {
         fs::create_directories(t.Path("adir"));
         return t.Path("adir").string();
       },
       "The alias file cannot be read: it is no regular file."},
      {"a FIFO, which is never waited on",
       [&] {
         // No one writes to this FIFO, so a plain blocking open for reading would hang the test.
         mkfifo(t.Path("fifo").c_str(), 0600);
         return t.Path("fifo").string();
       },
       "The alias file cannot be read: it is no regular file."},
      {"too large",
       [&] {
         // One byte over the limit, and nothing but line ends, so size is the sole reason to
         // refuse it.
         t.WriteBytes("big", std::string(mailstore::kLargestAliasFile + 1, '\n'));
         return t.Path("big").string();
       },
       "The alias file cannot be read: it is too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto offered = mailstore::AddressesOffered(*t.dosfs, "C:\\MAIL", c.path());
    EXPECT_EQ(offered.entries, book);
    // An unset path or a missing file gives no message; a path that exists but cannot be used
    // does.
    EXPECT_EQ(offered.problem, c.problem);
  }
}

}  // namespace
