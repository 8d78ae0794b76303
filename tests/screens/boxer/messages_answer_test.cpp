// F6 in the reader: the answer menu, the reply envelope written into a new out-box file, and
// EDITOR started with the reply.
#include "mailstore/attachment_record.h"
#include "mailstore/thread_links.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;

// Drives the reader from a queued key script and reads back what it left in the out box. The keys
// must be queued before Read runs, because the whole answer happens inside that call.
class Answering : public MessagesTest {
 protected:
  // Reads message 1 of IN.BOX and answers it with F3 (author) or F4 (all).
  Ended Answer(const Lines& message, bool all, const Lines& then = {}) {
    // The second message is there so that the box has a count and a list to hand on; the handoff
    // test expects " 2" and both names.
    Box("IN.BOX", {{"MSG1", message}, {"MSG2", {"From:   X", "Subj:   y"}}});
    t.keys.Key(F(6)).Key(F(all ? 4 : 3));
    // Keys for whatever waits after the answer is chosen, such as the space bar that dismisses an
    // error.
    for (const auto& key : then) t.keys.Key(key);
    return Read(1);
  }
  // The name is fixed because the out-file counter stands at 7 and answering does not move it. A
  // second answer in the same test therefore meets the same name, and the thread tests remove the
  // file first.
  Lines ReplyLines() const { return MessageLines("OUT.BOX", "OUT.007"); }
};

TEST_F(Answering, TheMenuOffersTheTwoAnswersAndF10GoesBackToTheMessage) {
  Box("IN.BOX", {{"MSG1", {"From:   BOB"}}});
  t.keys.Key(F(6));
  Read(1);
  EXPECT_TRUE(t.Shows(2, 43, "A N S W E R    A    M E S S A G E"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 40, 38, kit::BrightWhite, kit::LightRed));
  // The codes are double-line frame pieces of the PC character set: 201 top left, 204 left tee,
  // 188 bottom right. The frame thus spans columns 40 to 77, the 38 columns whose colours are
  // checked above. The cast is needed because a signed char would hold these codes as negative
  // numbers.
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(1, 40).ch), 201);
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(3, 40).ch), 204);
  EXPECT_EQ(static_cast<unsigned char>(t.CellAt(13, 77).ch), 188);
  EXPECT_TRUE(t.Shows(5, 42, "│F3 │  ANSWER AUTHOR"));
  EXPECT_TRUE(t.Shows(8, 42, "│F4 │  ANSWER ALL"));
  EXPECT_TRUE(t.Shows(11, 42, "│F10│  RETURN TO MESSAGE"));
  EXPECT_FALSE(t.display.CursorVisible());

  // "x" is no choice of this menu, so it must be passed over and leave the menu waiting for F10.
  t.keys.Key(F(6)).Key("x").Key(F(10));
  EXPECT_EQ(Read(1).returned, Screen::Reader);
  EXPECT_EQ(Files("OUT.BOX"), std::vector<std::string>{});  // nothing reserved
}

TEST_F(Answering, AnswerAuthorWritesTheEnvelopeAndChainsToEditor) {
  Ended ended = Answer(
      {"From:   BOB", "To:     ME", "CC:     SUE", "Subj:   lunch", "Text: ", "hello"}, false);
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ended.start.program, "EDITOR");
  EXPECT_EQ(ReplyLines(),
            (Lines{"From:   ME", "To:     BOB", "CC:     ", "Subj:   RE: lunch", "Text: "}));
  // Checked as bytes because the line ends must be CR LF and the blanks after the empty "CC:" and
  // "Text:" labels must survive.
  EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"),
            "From:   ME\r\nTo:     BOB\r\nCC:     \r\nSubj:   RE: lunch\r\nText: \r\n");
  kit::HandoffRecord record = Handed(ended);
  EXPECT_EQ(record.messagePath, "C:\\MAIL\\OUT.BOX\\OUT.007");
  EXPECT_EQ(record.outFileName, "OUT.007");
  EXPECT_EQ(record.messageNumber, " 1");
  EXPECT_EQ(record.messageCount, " 2");
  // StartUp goes by this value when the filing program is entered again: with "BOXER" in the
  // record it opens ComposeFilingOptions.
  EXPECT_EQ(record.entryAction, "BOXER");
  EXPECT_EQ(record.callerMode, "COMPOSE");
  EXPECT_EQ(record.boxName, "IN.BOX");
  EXPECT_EQ(record.messageList, (std::vector<std::string>{"MSG1", "MSG2"}));
  // The same file as messagePath, but named by its path on the host instead of its DOS path.
  EXPECT_EQ(ended.start.messageHostPath, t.Path("MAIL/OUT.BOX/OUT.007").string());
  EXPECT_EQ(Counter(), " 7");  // reserved; the return from EDITOR moves it on
}

// A mail as wpost files it, and the record it keeps beside the boxes (here under the digest
// of its lines, as it was before messages were given keys).
const Lines kListMail = {"From:   Poster <poster@example.com>",
                         "To:     The List <list@lists.example.org>, Me <me@example.org>",
                         "CC:     carol@example.com, ME",
                         "Subj:   news",
                         "Text: ",
                         "Date:   Mon, 21 Dec 2026 09:00:00 +0100",
                         "",
                         "Hello list."};

TEST_F(Answering, TheReplyGoesToTheReplyToAndCarriesTheThread) {
  state.params.SetLine(6, "Me Myself <me@example.org>");
  // The record is found by the digest of the message's lines, so the key must be made from exactly
  // the lines that Answer files as MSG1.
  mailstore::AppendReceivedLinks(
      *t.dosfs, "C:\\MAIL", mailstore::MessageKey(kListMail),
      {"<3@example.com>", "<1@example.com> <2@example.com>", "The List <list@lists.example.org>"});
  Ended ended = Answer(kListMail, false);
  ASSERT_TRUE(ended.started) << t.Dump();
  EXPECT_EQ(ReplyLines(), (Lines{"From:   ME", "To:     The List <list@lists.example.org>",
                                 "CC:     ", "Subj:   RE: news", "Text: "}));
  // The answered message's own ID becomes the one replied to and is also added to the end of its
  // references: <1> <2> grows to <1> <2> <3>.
  EXPECT_EQ(mailstore::FindReplyLinks(*t.dosfs, "C:\\MAIL", "OUT.007", "RE: news"),
            (mailstore::ReplyLinks{"<3@example.com>",
                                   "<1@example.com> <2@example.com> <3@example.com>"}));

  // To all: the list once, and neither of the user's own addresses.
  fs::remove(Path("OUT.BOX/OUT.007"));
  Answer(kListMail, true);
  EXPECT_EQ(ReplyLines(), (Lines{"From:   ME", "To:     The List <list@lists.example.org>",
                                 "CC:     carol@example.com", "Subj:   RE: news", "Text: "}));
}

// Two messages alike line for line, each with the key wpost gave it at arrival: each answer
// goes to its own Reply-To and threads to its own Message-ID.
TEST_F(Answering, EachOfTwoMessagesAlikeIsAnsweredByItsOwnRecord) {
  Box("IN.BOX", {{"MSG1", kListMail}, {"MSG2", kListMail}});
  const struct {
    const char* name;
    const char* key;
    mailstore::ReceivedLinks links;
  } received[] = {{"MSG1", "Rgenuine", {"<genuine@example.com>", "", "alice@example.com"}},
                  {"MSG2", "Rforged", {"<forged@evil.example>", "", "mallory@evil.example"}}};
  for (const auto& r : received) {
    // No attachments are listed; the record is written for the key, which ties this file name to
    // its links when the lines alone cannot tell the two messages apart.
    mailstore::WriteAttachments(*t.dosfs, "C:\\MAIL", std::string("C:\\MAIL\\IN.BOX\\") + r.name,
                                {}, r.key);
    mailstore::AppendReceivedLinks(*t.dosfs, "C:\\MAIL", r.key, r.links);
  }
  for (int n : {2, 1}) {
    SCOPED_TRACE(n);
    const auto& r = received[n - 1];
    // On the first pass there is nothing to remove, which fs::remove accepts without an error.
    fs::remove(Path("OUT.BOX/OUT.007"));
    t.keys.Key(F(6)).Key(F(3));
    ASSERT_TRUE(Read(n).started) << t.Dump();
    EXPECT_EQ(ReplyLines().at(1), "To:     " + r.links.replyTo);
    // The message had no references, so the thread starts with its own ID and both fields are
    // equal.
    EXPECT_EQ(mailstore::FindReplyLinks(*t.dosfs, "C:\\MAIL", "OUT.007", "RE: news"),
              (mailstore::ReplyLinks{r.links.messageId, r.links.messageId}));
  }
}

TEST_F(Answering, AMessageWpostKeptNothingOfIsAnsweredAsItSays) {
  // Filed or written here, or a record of another message: no Reply-To, no thread.
  mailstore::AppendReceivedLinks(*t.dosfs, "C:\\MAIL", mailstore::MessageKey({"From:   OTHER"}),
                                 {"<9@x>", "", "elsewhere@example.org"});
  Answer(kListMail, false);
  EXPECT_EQ(ReplyLines().at(1), "To:     Poster <poster@example.com>");
  EXPECT_FALSE(t.Exists("MAIL/REPLIES.DAT"));
}

TEST_F(Answering, AReplySubjectIsReadToTheEndAndTheLastFromWins) {
  // The last line stands after "Text: " and still replaces BOB, since the search for a sender does
  // not stop at the envelope. The subject already begins with "RE:" and gets no second one.
  Answer({"From:   BOB", "Subj:   RE: lunch", "Text: ", "From:   EVE said"}, false);
  EXPECT_EQ(ReplyLines(),
            (Lines{"From:   ME", "To:     EVE said", "CC:     ", "Subj:   RE: lunch", "Text: "}));
}

TEST_F(Answering, ALongSubjectIsCutToFiftyBeforeReIsPutInFront) {
  const std::string fifty(50, 's');
  Answer({"From:   BOB", "Subj:   " + fifty + "TAIL"}, false);
  // The cut is made before the prefix, so the subject written is 54 characters long: 4 for "RE: "
  // and 50 of the original.
  EXPECT_EQ(ReplyLines().at(3), "Subj:   RE: " + fifty);
}

TEST_F(Answering, NoFromLineSaysSoAndLeavesTheReservedFileEmpty) {
  for (bool all : {false, true}) {
    Ended ended = Answer({"To:     ME", "Subj:   lunch"}, all);
    // Running out of keys shows that the message stays up until a key is pressed; the second
    // Answer supplies the space and gets back to the box menu.
    EXPECT_TRUE(ended.scriptRanOut);
    EXPECT_TRUE(t.Shows(1, 1, "CAN NOT FIND WHO THE MESSAGE IS FROM."));
    EXPECT_TRUE(t.Shows(2, 1, "PRESS SPACE BAR TO CONTINUE."));
    EXPECT_EQ(t.ReadBytes("MAIL/OUT.BOX/OUT.007"), "");
    EXPECT_EQ(Answer({"no envelope at all"}, all, {kSpace}).returned, Screen::BoxActionMenu);
    EXPECT_TRUE(t.programs.starts.empty());
  }
}

TEST_F(Answering, AnswerAllCopiesRecipientsAndCopiesWithTheirContinuations) {
  Ended ended = Answer(
      {
          "From:   BOB",
          "To:     ANN, ",
          "   CAROL, ",
          "   DAVE",
          "CC:     SUE, ",
          "        TOM, ",
          "UNA",
          "Subj:   plan",
          "Text: ",
          "To: not read",
      },
      true);
  ASSERT_TRUE(ended.started);
  // The sender goes first, with a comma because others follow, and the old To entries move to the
  // lines below. Continuations lose their trailing blank; those of To keep their indentation,
  // while those of CC lose it.
  EXPECT_EQ(ReplyLines(), (Lines{"From:   ME", "To:     BOB,", "ANN, ", "   CAROL,", "   DAVE",
                                 "CC:     SUE, ", "TOM,", "UNA", "Subj:   RE: plan", "Text: "}));
}

// The user (line 12 "ME", line 6 me@example.org) is left out in whatever form an entry names
// them; a line from which nothing was taken is written as it came, indentation and all.
TEST_F(Answering, AnswerAllLeavesTheUserOutInEveryFormAndTheOtherLinesAsTheyCame) {
  Lines params = ParamLines(" 7");
  params[5] = "me@example.org";
  params[11] = "ME";
  t.WriteLines("WPOST.PAR", params);
  LoadParams();
  ASSERT_TRUE(Answer(
                  {
                      "From:   BOB",
                      "To:     ANN, ME,",
                      "        MARY,",
                      "ME <me@elsewhere.org>,",
                      "        CAROL, me@example.org,",
                      "        DAVE",
                      "CC:     \"Me\" <ME@EXAMPLE.ORG>, SUE,",
                      "        TOM",
                      "Subj:   plan",
                  },
                  true)
                  .started);
  EXPECT_EQ(ReplyLines(),
            (Lines{"From:   ME", "To:     BOB,", "ANN,", "        MARY,", "        CAROL,",
                   "        DAVE", "CC:     SUE,", "TOM", "Subj:   RE: plan", "Text: "}));
}

TEST_F(Answering, AnswerAllWithAPlainToLineAndNoCopyLine) {
  Answer({"From:   BOB", "To:     ANN", "Subj:   plan"}, true);
  // A CC line is written even when the message has none, so the envelope has the same labels for
  // either answer.
  EXPECT_EQ(ReplyLines(),
            (Lines{"From:   ME", "To:     BOB,", "ANN", "CC:     ", "Subj:   RE: plan", "Text: "}));
}

TEST_F(Answering, AnswerAllKeepsTheFirstThirtyRecipientsAndFortyCopies) {
  Lines message = {"From:   BOB", "To:     ANN,"};
  for (int i = 1; i <= 34; ++i) message.push_back("R" + std::to_string(i) + ",");
  message.push_back("R35");
  message.push_back("CC:     SUE,");
  for (int i = 1; i <= 49; ++i) message.push_back("C" + std::to_string(i) + ",");
  message.push_back("C50");
  message.push_back("Subj:   plan");
  ASSERT_TRUE(Answer(message, true).started);
  Lines reply = ReplyLines();
  // The limits count continuation lines, not the entry beside the label: From, then BOB and ANN,
  // 30 of the 35 R lines, SUE, 40 of the 50 C lines, then Subj and Text, 76 in all. R1 is at index
  // 3, so R30 is at 32, and it keeps its comma though nobody follows.
  ASSERT_EQ(reply.size(), 1u + 2 + 30 + 1 + 40 + 2);
  EXPECT_EQ(reply[4], "R2,");
  EXPECT_EQ(reply[32], "R30,");
  EXPECT_EQ(reply[33], "CC:     SUE,");
  EXPECT_EQ(reply[73], "C40,");
  EXPECT_EQ(reply[74], "Subj:   RE: plan");
}

TEST_F(Answering, AMissingEditorIsReportedAndTheMainProgramStarted) {
  // With EDITOR not installed the start fails; the space dismisses the report, and WIREPOST is
  // started in its place.
  t.programs.installed = {"wirepost"};
  Ended ended = Answer({"From:   BOB", "Subj:   x"}, false, {kSpace});
  ASSERT_TRUE(ended.started);
  EXPECT_EQ(ended.start.program, "WIREPOST");
  EXPECT_TRUE(t.Shows(1, 1, "  FILE NOT FOUND  "));
  EXPECT_TRUE(t.Shows(3, 1, "Could not find Module EDITOR.EXE"));
}

}  // namespace
}  // namespace boxer_tests
