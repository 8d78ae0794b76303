// The one receive loop and the one send loop over a scripted source and sink: what each
// outcome of a source or a sink does to the counts, the boxes, the screen and the logs,
// whichever transport is behind it.
#include <map>

#include "mail_fixtures.h"
#include "outside/wpost/session/transfer.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A source that hands out the mail of a script: what each fetch and each mark gives.
class ScriptedSource : public wpost::MailSource {
 public:
  // An empty fetch or mark, as in {"a", {}, {}}, stands for plain success: the tests below expect
  // such a mail to be filed, marked and counted as done.
  struct Mail {
    std::string key;
    wpost::FetchResult fetch;
    wpost::MarkResult mark;
  };
  explicit ScriptedSource(std::vector<Mail> mails) : mails_(std::move(mails)) {}

  wpost::SourceProblem List(std::vector<wpost::IncomingMail>& mails) override {
    for (const Mail& m : mails_) mails.push_back({m.key, 0});
    return listProblem;
  }
  std::string NothingNew() const override { return "Nothing waits."; }
  std::string Where() const override { return "at the source"; }
  // The key is noted before the outcome is looked up, so a failed fetch shows in fetched too. The
  // same bytes come with each outcome, so only the FetchResult sets a failed fetch apart.
  wpost::FetchResult Fetch(const wpost::IncomingMail& mail,
                           const host::RandomReader*& bytes) override {
    fetched.push_back(mail.key);
    bytes = &reader_;
    return Find(mail).fetch;
  }
  void SetAside(const wpost::IncomingMail& mail) override { setAside.push_back(mail.key); }
  void NotStored(const wpost::IncomingMail& mail) override { notStored.push_back(mail.key); }
  wpost::MarkResult MarkReceived(const wpost::IncomingMail& mail) override {
    marked.push_back(mail.key);
    return Find(mail).mark;
  }
  // The tests expect this call after a full pass and after an empty list, but not after a step
  // that was stopped.
  wpost::FinishResult Finish() override {
    finished = true;
    return finish;
  }

  wpost::SourceProblem listProblem;
  wpost::FinishResult finish;
  std::vector<std::string> fetched, marked, notStored, setAside;
  bool finished = false;

 private:
  // Members are initialised in the order of their declaration and reader_ is built from raw_, so
  // raw_ has to stay above it.
  std::string raw_ = wpost_fixtures::PlainAscii();
  host::MemoryReader reader_{raw_};
  // The first mail with the key wins, so the keys of one script must differ. A key the script does
  // not hold throws instead of giving a made-up outcome.
  const Mail& Find(const wpost::IncomingMail& mail) const {
    for (const Mail& m : mails_)
      if (m.key == mail.key) return m;
    throw std::logic_error("not listed: " + mail.key);
  }
  std::vector<Mail> mails_;
};

using Kind = wpost::FetchResult::Kind;
using Mark = wpost::MarkResult::Kind;

// The text of each log record from a column on (1-based), without the blanks after it.
std::vector<std::string> FromColumn(const std::vector<std::string>& records, size_t col) {
  std::vector<std::string> out;
  for (const std::string& record : records) {
    std::string text = record.substr(col - 1);
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is an empty string.
    out.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return out;
}

// What happened to each message, from the status log; what the session did, from the
// activity log.
std::vector<std::string> StatusMessages(const WpostDrive& drive) {
  return FromColumn(drive.StatusLog(), 56);
}
std::vector<std::string> Activities(const WpostDrive& drive) {
  return FromColumn(drive.ActivityLog(), 60);
}

class PipelineTest : public WpostFixture {
 protected:
  // The name the nth message received today gets in IN.BOX.
  std::string Filed(int n) {
    std::string date = t.clock.Date();  // MM-DD-YYYY
    // The digits are taken by position: 01-15-1988 gives 01, 15 and 88, so Filed(1) is
    // IN011588.001. The fixed ".00" limits n to 1 through 9.
    return "IN" + date.substr(0, 2) + date.substr(3, 2) + date.substr(8, 2) + ".00" +
           std::to_string(n);
  }
};

// Only a and d are filed, which makes done 2. The failed c counts as kept; b, gone from the
// source, counts as neither, so done and kept add up to 3 of the 4.
TEST_F(PipelineTest, EachOutcomeOfASourceCountsAndIsReported) {
  ScriptedSource source({
      {"a", {}, {}},
      {"b", {Kind::Gone, "is no longer there.", "", false}, {}},
      {"c", {Kind::Failed, "cannot be had; it stays at the source.", "broken", false}, {}},
      {"d", {}, {Mark::MarkedLate, "was not flagged.", "", false}},
  });
  // The three texts go to different places: the first to the screen as a plain line, the second to
  // the screen as a problem, the third to the status log.
  source.finish = {"All tidied up.", "The tidying failed.", "not tidied"};
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveFrom(transfer, source);

  EXPECT_EQ(count.total, 4);
  EXPECT_EQ(count.done, 2);
  EXPECT_EQ(count.kept, 1);
  EXPECT_FALSE(count.stopped);
  EXPECT_EQ(source.marked, (std::vector<std::string>{"a", "d"}));
  EXPECT_TRUE(source.finished);
  // The mails b and c use up no number: d, fourth in the list, gets the second name.
  EXPECT_EQ(Files("MAIL/IN.BOX"), (std::vector<std::string>{Filed(1), Filed(2)}));
  EXPECT_THAT(StatusMessages(*this), ElementsAre(Filed(1) + " received", "not received: broken",
                                                 Filed(2) + " received", "not tidied"));
  const std::string from = " received from Jane Doe <jane@example.com>.";
  // The flag of each pair is true for a problem. A mail that is gone is none, while d gives two
  // lines: it was received, and then its mark is reported.
  EXPECT_THAT(
      progress.results,
      ElementsAre(std::pair{Filed(1) + from, false},
                  std::pair{std::string("Mail 2 is no longer there."), false},
                  std::pair{std::string("Mail 3 cannot be had; it stays at the source."), true},
                  std::pair{Filed(2) + from, false},
                  std::pair{Filed(2) + " was not flagged.", true},
                  std::pair{std::string("All tidied up."), false},
                  std::pair{std::string("The tidying failed."), true}));
}

// A failure that every further message would meet ends the step, and what was not tried
// stays at the source.
TEST_F(PipelineTest, AFailureThatEndsTheStepKeepsTheRest) {
  struct Case {
    const char* name;
    ScriptedSource::Mail second;
    int done, kept;
    std::vector<std::string> marked, status, activities;
  };
  // The trouble comes at the second of four mails, and done and kept add up to 4. If b cannot be
  // fetched, only a is done and three are kept; if b fails at its mark it is already filed, so
  // done is 2 and c and d are kept. A last field of true ends the step for Failed and MarkedLate;
  // NotMarked ends it even with false.
  const Case cases[] = {
      {"fetch",
       {"b", {Kind::Failed, "not received: no line; it stays at the source.", "no line", true}, {}},
       1,
       3,
       {"a"},
       {Filed(1) + " received", "not received: no line", "3 stay at the source"},
       {"RECEIVE: no line"}},
      {"mark",
       {"b",
        {},
        {Mark::NotMarked, "it could not be noted; it would come again.", "not noted", false}},
       2,
       2,
       {"a", "b"},
       {Filed(1) + " received", Filed(2) + " not noted", "2 stay at the source"},
       {}},
      {"late mark",
       {"b", {}, {Mark::MarkedLate, "was not flagged.", "", true}},
       2,
       2,
       {"a", "b"},
       {Filed(1) + " received", Filed(2) + " received", "2 stay at the source"},
       {}},
  };
  for (const Case& c : cases) {
    // Each case needs a drive of its own, so that the names start at 001 again and the logs hold
    // nothing from the case before.
    WpostDrive drive;
    ScriptedSource source({{"a", {}, {}}, c.second, {"c", {}, {}}, {"d", {}, {}}});
    wpost::Transfer transfer = drive.MakeTransfer();
    wpost::StepCount count = wpost::ReceiveFrom(transfer, source);
    EXPECT_TRUE(count.stopped) << c.name;
    EXPECT_EQ(count.done, c.done) << c.name;
    EXPECT_EQ(count.kept, c.kept) << c.name;
    EXPECT_EQ(source.fetched, (std::vector<std::string>{"a", "b"})) << c.name;
    EXPECT_EQ(source.marked, c.marked) << c.name;
    EXPECT_FALSE(source.finished) << c.name;  // the source is not asked again now
    EXPECT_EQ(StatusMessages(drive), c.status) << c.name;
    EXPECT_EQ(Activities(drive), c.activities) << c.name;
  }
}

TEST_F(PipelineTest, ASourceThatCannotBeListedEndsTheStepAndLogsOnlyWhatItWords) {
  // The second round leaves the log words empty: the screen still gets its line, but neither log
  // gets a record.
  for (const std::string& words : {std::string("no server"), std::string()}) {
    WpostDrive drive;
    ScriptedSource source(std::vector<ScriptedSource::Mail>{{"a", {}, {}}});
    source.listProblem = {true, "Nothing received: the server is away.", words};
    wpost::Transfer transfer = drive.MakeTransfer();
    EXPECT_TRUE(wpost::ReceiveFrom(transfer, source).stopped);
    EXPECT_TRUE(source.fetched.empty());
    EXPECT_EQ(drive.progress.Text(), "! Nothing received: the server is away.\n");
    EXPECT_EQ(drive.StatusLog().size(), words.empty() ? 0u : 1u) << words;
    EXPECT_EQ(drive.ActivityLog().size(), words.empty() ? 0u : 1u) << words;
  }
}

TEST_F(PipelineTest, WithNothingWaitingTheSourceSaysSoAndIsFinished) {
  ScriptedSource source(std::vector<ScriptedSource::Mail>{});
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::ReceiveFrom(transfer, source);
  EXPECT_EQ(count.total, 0);
  EXPECT_FALSE(count.stopped);
  EXPECT_EQ(progress.Text(), "  Nothing waits.\n");
  EXPECT_TRUE(source.finished);
}

// A sink that takes or refuses each message by its first recipient.
class ScriptedSink : public wpost::MailSink {
 public:
  // An address without an answer makes at() throw, so each recipient the loop is expected to reach
  // needs an entry.
  std::map<std::string, wpost::Handover> answers;  // by the first recipient
  std::vector<std::string> given;

  wpost::Handover Send(const wpost::BuiltMail& mail) override {
    given.push_back(mail.recipients.front());
    return answers.at(mail.recipients.front());
  }
};

TEST_F(PipelineTest, TheSinkDecidesWhatGoesToSentBoxAndAStopKeepsTheRest) {
  PutOutMessage("OUT.001", {"ann@example.com"}, "One", {"1"});
  PutOutMessage("OUT.002", {"bob@example.com"}, "Two", {"2"});
  PutOutMessage("OUT.003", {"cat@example.com"}, "Three", {"3"});
  PutOutMessage("OUT.004", {"dan@example.com"}, "Four", {"4"});
  ScriptedSink sink;
  // The fields are used as: taken, end the step, words for the screen, words for the log. The
  // refusal for ann lets the loop go on and the one for cat ends it, so the mail to dan is not
  // tried. Kept is therefore 3: ann, cat and dan.
  sink.answers["ann@example.com"] = {false, false, "it was refused", "refused"};
  sink.answers["bob@example.com"] = {true, false, "", ""};
  sink.answers["cat@example.com"] = {false, true, "the line is down", "no line"};
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBoxThrough(transfer, sink);

  EXPECT_EQ(count.total, 4);
  EXPECT_EQ(count.done, 1);
  EXPECT_EQ(count.kept, 3);
  EXPECT_TRUE(count.stopped);
  EXPECT_EQ(sink.given,
            (std::vector<std::string>{"ann@example.com", "bob@example.com", "cat@example.com"}));
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.003", "OUT.004"}));
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.002"}));
  EXPECT_THAT(StatusMessages(*this),
              ElementsAre("OUT.001 kept: refused", "OUT.002 sent", "OUT.003 kept: no line"));
  EXPECT_THAT(progress.Text(),
              HasSubstr("! OUT.003 not sent: the line is down; it stays in OUT.BOX."));
}

}  // namespace
}  // namespace wpost_testing
