// wpost with the real programs in a terminal: a reply composed in the filing program goes out
// on Auto Send through a test outgoing command, a Maildir of every kind of mail comes in on
// Auto Receive and can be read and answered, a message to oneself comes back through the local
// mail service, and a wpost killed in the middle of a session loses nothing.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "outside/wpost/mail_fixtures.h"
#include "support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace fx = wpost_fixtures;

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WpostEndToEnd : public ::testing::Test {
 protected:
  WpostEndToEnd() {
    drive = root / "c";
    programs = root / "programs";
    sent = root / "sent";
    fs::create_directories(programs);
    fs::create_directories(sent);
    for (const char* name : {"wirepost", "boxer", "wpost"})
      fs::create_symlink(Binary(name), programs / name);
    // EDITOR: writes the reply's text (CP437: "Grüße aus Köln") and hands the record back.
    WriteScript(programs / "editor",
                "printf 'Gr\\201\\341e aus K\\224ln\\r\\n' >> \"$WIREPOST_MESSAGE_FILE\"\n"
                "exec \"$WIREPOST_PROGRAMS/boxer\"");
    // The test outgoing command: records each message it is given on standard input.
    WriteScript(root / "record-mail", "cat > \"$1/mail.$(date +%s%N)\"");
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(drive / "MAIL" / box);
    WriteFile(drive / "MAIL/IN.BOX/MSG1", CrLf({"From:   BOB", "To:     ME", "CC:     ",
                                                "Subj:   lunch", "Text: ", "Lunch tomorrow?"}));
    // As a session's end leaves it: signed on, so the main menu opens at once.
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"}));
  }

  // WPOST.PAR as CONFIG writes it, with wpost's lines 4 (outgoing command), 5 (incoming
  // Maildir) and 6 (own address).
  void Parameters(const std::string& command, const std::string& maildir,
                  const std::string& address) {
    std::vector<std::string> params = ParametersForMe();
    params[3] = command;
    params[4] = maildir;
    params[5] = address;
    params[32] = " 7";
    WriteFile(drive / "WPOST.PAR", CrLf(params));
  }

  Options Wirepost() const {
    Options options = SuiteOnDrive(programs, drive);
    return options;
  }

  std::string RecordingCommand() const {
    return "'" + (root / "record-mail").string() + "' '" + sent.string() + "'";
  }

  // From the main menu: the connect menu, the automatic session (F3 send, F4 receive, F5 both)
  // now, and the main menu again when wpost hands back.
  void AutomaticSession(Terminal& term, int key, const std::string& title) {
    term.Send(keys::F(2));
    ASSERT_TRUE(term.WaitForText("CONNECT TO WIREPOST"));
    term.Send(keys::F(key));
    ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
    term.Send(keys::F(2));
    ASSERT_TRUE(term.WaitForText(title));
    ASSERT_TRUE(term.WaitForText("Session complete. The main menu follows."));
    ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
    EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();
  }

  // From the main menu: answers message n of IN.BOX to its author (F3) or to all (F4); the
  // stand-in EDITOR writes the text. Ends in the main menu again.
  void Answer(Terminal& term, int n, const std::string& reading, int answerKey = 3) {
    ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, n, reading));
    term.Send(keys::F(6));
    ASSERT_TRUE(term.WaitForText("A N S W E R    A    M E S S A G E"));
    term.Send(keys::F(answerKey));
    ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS"));
    term.Send(keys::F(2));
    ASSERT_TRUE(term.WaitForText(reading));
    for (const char* back : {"Read Message(s)", "OTHER BOXES", "Electronic Filing System"}) {
      term.Send(keys::F(10));
      ASSERT_TRUE(term.WaitForText(back));
    }
  }

  testing_support::ScratchDir scratch{"wirepost-wpost"};
  fs::path root = scratch.Path(), drive, programs, sent;
};

TEST_F(WpostEndToEnd, AReplyGoesOutOnAutoSendAndTheLogsShowIt) {
  Parameters(RecordingCommand(), "", "me@example.org");
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(Answer(term, 1, "READING MSG1"));
  ASSERT_EQ(Names(drive / "MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.007"}));

  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 3, "AUTO SEND"));

  // The RFC 5322 text the outgoing command got.
  std::vector<std::string> recorded = Names(sent);
  ASSERT_EQ(recorded.size(), 1u);
  std::string mail = ReadFile(sent / recorded[0]);
  EXPECT_NE(mail.find("\nFrom: me@example.org\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("\nTo: BOB\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("\nSubject: RE: lunch\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("\nMessage-Id: <"), std::string::npos) << mail;
  EXPECT_NE(("\n" + mail).find("\nDate: "), std::string::npos) << mail;
  EXPECT_NE(mail.find("\nContent-Type: text/plain; charset=utf-8\n"), std::string::npos);
  // The body: "Grüße aus Köln" in UTF-8, in base64 or quoted-printable.
  bool base64 = mail.find("Content-Transfer-Encoding: base64") != std::string::npos;
  EXPECT_NE(mail.find(base64 ? "R3LDvMOfZSBhdXMgS8O2bG4K" : "Gr=C3=BC=C3=9Fe aus K=C3=B6ln"),
            std::string::npos)
      << mail;
  EXPECT_TRUE(Names(drive / "MAIL/OUT.BOX").empty());
  EXPECT_EQ(Names(drive / "MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.007"}));
  std::vector<std::string> activity = Lines(drive / "MAIL/WPOST.LOG");
  std::vector<std::string> status = Lines(drive / "MAIL/STATUS.LOG");
  ASSERT_EQ(activity.size(), 3u);
  ASSERT_EQ(status.size(), 1u);
  for (const std::string& record : activity) EXPECT_EQ(record.size(), 80u);
  EXPECT_EQ(status[0].size(), 80u);

  // The log menu shows the records.
  term.Send(keys::F(6));
  ASSERT_TRUE(term.WaitForText("ACTIVITY & STATUS LOG"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("TO RETURN TO PREVIOUS MENU."));
  EXPECT_TRUE(term.WaitForTextAtCell(6, 1, activity[0]));
  EXPECT_TRUE(term.WaitForTextAtCell(6, 60, "CONNECT AUTO SEND"));
  EXPECT_TRUE(term.WaitForTextAtCell(7, 60, "SENT 1 OF 1"));
  EXPECT_TRUE(term.WaitForTextAtCell(8, 60, "DISCONNECT"));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("ACTIVITY & STATUS LOG"));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("TO RETURN TO PREVIOUS MENU."));
  EXPECT_TRUE(term.WaitForTextAtCell(6, 1, status[0]));
  EXPECT_TRUE(term.WaitForTextAtCell(6, 29, "RE: lunch"));
  EXPECT_TRUE(term.WaitForTextAtCell(6, 56, "OUT.007 sent"));
  term.Send(" ");
  ASSERT_TRUE(term.WaitForText("ACTIVITY & STATUS LOG"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
}

TEST_F(WpostEndToEnd, AMaildirOfEveryKindArrivesAndCanBeReadAndAnswered) {
  fs::path maildir = root / "Maildir";
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
  std::vector<std::string> mails = {
      fx::PlainAscii(),     fx::QuotedPrintableUtf8(),     fx::Base64Latin1(),
      fx::EncodedSubject(), fx::MultipartWithAttachment(), fx::HtmlOnly(),
      fx::FiveMegabytes()};
  for (size_t i = 0; i < mails.size(); ++i)
    WriteFile(maildir / "new" / ("100000000" + std::to_string(i) + ".M1P1.host"), mails[i]);
  Parameters(RecordingCommand(), maildir.string(), "me@example.org");
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));

  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 4, "AUTO RECEIVE"));
  EXPECT_EQ(Names(maildir / "new").size(), 0u);
  EXPECT_EQ(Names(maildir / "cur").size(), mails.size());
  std::vector<std::string> in = Names(drive / "MAIL/IN.BOX");
  ASSERT_EQ(in.size(), mails.size() + 1);  // and MSG1
  std::vector<std::string> status = Lines(drive / "MAIL/STATUS.LOG");
  EXPECT_EQ(status.size(), mails.size());

  // Message 3 of the box (MSG1 comes first): the quoted-printable UTF-8 mail, in the reader.
  std::string second = in[1];  // IN<date>.002
  ASSERT_NO_FATAL_FAILURE(Answer(term, 3, "READING " + second));
  std::vector<std::string> reply = Lines(drive / "MAIL/OUT.BOX/OUT.007");
  ASSERT_GE(reply.size(), 2u);
  EXPECT_EQ(reply[1], "To:     J\x81rgen M\x81ller <juergen@example.de>");

  // The HTML-only mail reads as text.
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 7, "READING " + in[5]));
  ASSERT_TRUE(term.WaitForText("First & bold paragraph."));
  EXPECT_FALSE(term.Shows("<p>"));
  EXPECT_FALSE(term.Shows("alert(1)"));
  // The answer to the new mails would go back to their senders: send it.
  for (const char* back : {"Read Message(s)", "OTHER BOXES", "Electronic Filing System"}) {
    term.Send(keys::F(10));
    ASSERT_TRUE(term.WaitForText(back));
  }
  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 3, "AUTO SEND"));
  std::vector<std::string> recorded = Names(sent);
  ASSERT_EQ(recorded.size(), 1u);
  std::string mail = ReadFile(sent / recorded[0]);
  EXPECT_NE(mail.find("\nTo: =?"), std::string::npos) << mail;  // the name, RFC 2047 encoded
  EXPECT_NE(mail.find("<juergen@example.de>\n"), std::string::npos) << mail;
}

TEST_F(WpostEndToEnd, AnAnswerToAListMailGoesToItsReplyToAndJoinsItsThread) {
  fs::path maildir = root / "Maildir";
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
  WriteFile(maildir / "new/1000000000.M1P1.host",
            "From: Poster <poster@example.com>\n"
            "To: The List <list@lists.example.org>, Me <me@example.org>\n"
            "Cc: carol@example.com\n"
            "Reply-To: The List <list@lists.example.org>\n"
            "Subject: news\n"
            "Date: Mon, 21 Dec 2026 09:00:00 +0000\n"
            "Message-ID: <3@example.com>\n"
            "References: <1@example.com> <2@example.com>\n"
            "\n"
            "News for the list.\n");
  Parameters(RecordingCommand(), maildir.string(), "Me <me@example.org>");
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 4, "AUTO RECEIVE"));
  std::vector<std::string> in = Names(drive / "MAIL/IN.BOX");
  ASSERT_EQ(in.size(), 2u);  // MSG1, then the list mail
  // Dated as it was written, so the scan's date column shows 12/21/26.
  EXPECT_EQ(
      fs::last_write_time(drive / "MAIL/IN.BOX" / in[0]).time_since_epoch(),
      std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1797843600)))
          .time_since_epoch());

  ASSERT_NO_FATAL_FAILURE(Answer(term, 2, "READING " + in[0], 4));
  EXPECT_EQ(Lines(drive / "MAIL/OUT.BOX/OUT.007"),
            (std::vector<std::string>{"From:   ME", "To:     The List <list@lists.example.org>",
                                      "CC:     carol@example.com", "Subj:   RE: news", "Text: ",
                                      "Gr\x81\xE1"
                                      "e aus K\x94ln"}));
  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 3, "AUTO SEND"));
  std::vector<std::string> recorded = Names(sent);
  ASSERT_EQ(recorded.size(), 1u);
  std::string mail = ReadFile(sent / recorded[0]);
  EXPECT_NE(mail.find("\nIn-Reply-To: <3@example.com>\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("\nReferences: <1@example.com> <2@example.com> <3@example.com>\n"),
            std::string::npos)
      << mail;
  EXPECT_NE(mail.find("\nTo: The List <list@lists.example.org>\n"), std::string::npos) << mail;
  EXPECT_EQ(mail.find("me@example.org>\nCc"), std::string::npos) << mail;
  EXPECT_EQ(mail.find("To: Me"), std::string::npos) << mail;
}

TEST_F(WpostEndToEnd, AMessageToOneselfComesBackThroughTheLocalService) {
  Parameters("", "", "");
  WriteFile(drive / "MAIL/OUT.BOX/OUT.001",
            CrLf({"From:   ME", "To:     ME", "CC:     ", "Subj:   Back to me",
                  "Text: ", "A note for later."}));
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(AutomaticSession(term, 5, "AUTO SEND & RECEIVE"));
  EXPECT_EQ(Names(drive / "MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001"}));
  std::vector<std::string> in = Names(drive / "MAIL/IN.BOX");
  ASSERT_EQ(in.size(), 2u);
  std::vector<std::string> back = Lines(drive / "MAIL/IN.BOX" / in[0]);
  ASSERT_GE(back.size(), 6u);
  EXPECT_EQ(back[0], "From:   ME");
  EXPECT_EQ(back[3], "Subj:   Back to me");
  EXPECT_EQ(back.back(), "A note for later.");
  EXPECT_EQ(Lines(drive / "MAIL/STATUS.LOG").size(), 2u);
}

// wpost started on its own in the terminal, as the main program starts it, and killed while
// the outgoing command works on message 2 and while message 2 is received.
// Ctrl-C in the session ends it as F10 does: wpost hands back and the main menu follows,
// without a second password.
TEST_F(WpostEndToEnd, CtrlCEndsTheSessionAndTheMainMenuFollows) {
  Parameters("", "", "");
  Terminal term(Wirepost());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Interactive Session"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("Press F2 to send"));
  term.Send(keys::kCtrlC);
  ASSERT_TRUE(term.WaitForText("Electronic Filing System")) << term.Dump();
  EXPECT_FALSE(term.Shows("Enter your Password")) << term.Dump();
  std::vector<std::string> log = Lines(drive / "MAIL/WPOST.LOG");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("DISCONNECT"), std::string::npos) << log.back();
}

TEST_F(WpostEndToEnd, AKilledSessionLosesNoMessage) {
  // A command that takes the first message at once but waits with every later one until it is
  // told to go on, so that the kill comes while it works on message 2.
  fs::path gate = root / "gate";
  WriteScript(root / "slow-mail",
              "n=$(ls \"$1\" | wc -l)\ncat > \"$1/mail.$(date +%s%N)\"\n"
              "if [ $n -ge 1 ]; then\n"
              "  while [ ! -e '" +
                  gate.string() +
                  "' ]; do sleep 0.05; done\n"
                  "fi\n");
  Parameters("'" + (root / "slow-mail").string() + "' '" + sent.string() + "'", "", "");
  for (int i = 1; i <= 3; ++i)
    WriteFile(drive / ("MAIL/OUT.BOX/OUT.00" + std::to_string(i)),
              CrLf({"From:   ME", "To:     BOB", "CC:     ", "Subj:   Note " + std::to_string(i),
                    "Text: ", "text"}));
  fs::path maildir = drive / "MAIL/MAILSVC/ME";
  for (const char* sub : {"tmp", "new", "cur"}) fs::create_directories(maildir / sub);
  for (int i = 1; i <= 3; ++i)
    WriteFile(maildir / "new" / std::to_string(i),
              "From: a@b.c\nSubject: Mail " + std::to_string(i) + "\n\n" + fx::FiveMegabytes());

  Options options = Wirepost();
  options.argv = {(programs / "wpost").string()};
  auto run = [&](const std::string& killWhen) {
    WriteFile(drive / "COMMON.PAR",
              CrLf({"AUTO3", "C", "C:\\MAIL", "", "AUTO", "", "", "", "", "", "", "1", "C:\\"}));
    Terminal term(options);
    if (killWhen.empty()) {
      WriteFile(gate, "");
      ASSERT_TRUE(term.WaitForText("Electronic Filing System", Ms(60000)));
      return;
    }
    ASSERT_TRUE(term.WaitForText(killWhen, Ms(60000)));
    term.Kill(SIGKILL);
    ASSERT_TRUE(term.WaitForExit());
  };
  auto subjects = [&](const std::vector<std::string>& boxes) {
    std::vector<std::string> found;
    for (const std::string& box : boxes)
      for (const std::string& name : Names(drive / "MAIL" / box))
        for (const std::string& line : Lines(drive / "MAIL" / box / name))
          if (line.rfind("Subj:   ", 0) == 0 && name[0] != '.') found.push_back(line.substr(8));
    std::sort(found.begin(), found.end());
    return found;
  };

  ASSERT_NO_FATAL_FAILURE(run("Sending message 2 of 3"));
  std::vector<std::string> out = subjects({"OUT.BOX", "SENT.BOX"});
  EXPECT_EQ(out, (std::vector<std::string>{"Note 1", "Note 2", "Note 3"}));

  // The same kill while message 2 is received (the gate lets sending finish now).
  WriteFile(gate, "");
  ASSERT_NO_FATAL_FAILURE(run("Receiving message 2 of 3"));
  for (int i = 1; i <= 3; ++i) {
    std::string subject = "Mail " + std::to_string(i);
    std::vector<std::string> in = subjects({"IN.BOX"});
    bool inBox = std::find(in.begin(), in.end(), subject) != in.end();
    EXPECT_TRUE(inBox || fs::exists(maildir / "new" / std::to_string(i))) << subject;
  }

  ASSERT_NO_FATAL_FAILURE(run(""));
  EXPECT_TRUE(Names(drive / "MAIL/OUT.BOX").empty());
  EXPECT_EQ(subjects({"SENT.BOX"}), (std::vector<std::string>{"Note 1", "Note 2", "Note 3"}));
  EXPECT_TRUE(Names(maildir / "new").empty());
  std::vector<std::string> in = subjects({"IN.BOX"});
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(std::find(in.begin(), in.end(), "Mail " + std::to_string(i)), in.end());
}

}  // namespace
}  // namespace e2e
