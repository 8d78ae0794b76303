// Sending the out box through a test outgoing command and through the local mail service.
#include <gmime/gmime.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "mailstore/attachment_record.h"
#include "mailstore/thread_links.h"
#include "outside/wpost/session/transfer.h"
#include "outside/wpost/transport/command_sink.h"
#include "outside/wpost/transport/local_service.h"
#include "outside/wpost/transport/maildir.h"
#include "wpost_fixture.h"

namespace wpost_testing {
namespace {

using ::testing::HasSubstr;

// Adds nothing to the shared fixture. It gives these tests a suite of their own and is the base of
// the failure and attachment fixtures further down.
class SendTest : public WpostFixture {};

// Three files lie in the out box, and the empty one shows up neither in the counts, the status log
// nor the progress lines. The test follows two messages from the box through the recording command
// into SENT.BOX, then checks what each step left behind.
TEST_F(SendTest, HandsEachMessageToTheCommandAndFilesItInSentBox) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  mail.ownAddress = "John Smith <jsmith@example.org>";
  // The recipients come in two pieces, the first ending in a comma, and must come out as one To
  // header. The body literal is split after \xE1 because a hex escape takes in every hex digit
  // that follows, so the "e" would become part of it.
  PutOutMessage("OUT.001", {"jane@example.com,", "bob@example.com"}, "Caf\x82 at noon",
                {"Gr\x81\xE1"
                 "e,",
                 "see you"});
  PutOutMessage("OUT.002", {"carol@example.com"}, "Second", {"two"});
  t.WriteBytes("MAIL/OUT.BOX/OUT.003", "");  // an abandoned reply: not sent, left there

  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);

  EXPECT_EQ(count.total, 2);
  EXPECT_EQ(count.done, 2);
  EXPECT_FALSE(count.stopped);
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.003"}));
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.002"}));
  std::vector<std::string> sent = Recorded(into);
  // An assertion that ends the test, since the lines below index into the list.
  ASSERT_EQ(sent.size(), 2u);
  const std::string& first = sent[0];
  EXPECT_THAT(first, HasSubstr("From: John Smith <jsmith@example.org>\n"));
  EXPECT_THAT(first, HasSubstr("To: jane@example.com, bob@example.com\n"));
  // The é (byte 0x82 in the PC character set) is not ASCII, so the header needs an encoded word.
  // Only its start is checked, which leaves the choice of base64 or quoted-printable open.
  EXPECT_THAT(first, HasSubstr("Subject: =?UTF-8?"));
  EXPECT_THAT(first, HasSubstr("Message-Id: <"));
  EXPECT_THAT(first, HasSubstr("Date: "));
  EXPECT_THAT(first, HasSubstr("Content-Type: text/plain; charset=utf-8\n"));
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 2u);
  // A status record has fixed columns: the number from 0, the subject in 26 columns from 28, and
  // the outcome in 25 columns from 55, which ends the record at 80.
  EXPECT_EQ(status[0].size(), 80u);
  EXPECT_EQ(status[0].substr(0, 8), "1       ");
  // The subject stays in the PC character set here, unlike in the mail, so one character is one
  // column: 12 bytes of text and 14 spaces fill the 26.
  EXPECT_EQ(status[0].substr(28, 26), "Caf\x82 at noon" + std::string(14, ' '));
  EXPECT_EQ(status[0].substr(55), "OUT.001 sent" + std::string(13, ' '));
  EXPECT_EQ(status[1].substr(0, 2), "2 ");
  EXPECT_EQ(progress.Problems(), 0) << progress.Text();
  // The count is shown once before the first message and again after each one, so two messages
  // give three lines.
  EXPECT_EQ(progress.working,
            (std::vector<std::string>{"Sending 0 of 2", "Sending 1 of 2", "Sending 2 of 2"}));
}

// The thread links are kept outside the message, under its name in OUT.BOX together with its
// subject. Both have to match before the links go into the mail, because a name can be used again
// for a different message.
TEST_F(SendTest, AReplyCarriesTheThreadTheFilingProgramNotedForIt) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  PutOutMessage("OUT.001", {"list@x.org"}, "RE: news", {"Agreed."});
  PutOutMessage("OUT.002", {"bob@x.org"}, "Lunch", {"A new message, not a reply."});
  // The first value of the pair becomes In-Reply-To and the second, the whole chain, becomes
  // References.
  mailstore::AppendReplyLinks(*t.dosfs, "C:\\MAIL", "OUT.001", "RE: news",
                              {"<3@x.org>", "<1@x.org> <3@x.org>"});
  // An old reply that had the second name, under another subject.
  mailstore::AppendReplyLinks(*t.dosfs, "C:\\MAIL", "OUT.002", "RE: old",
                              {"<9@x.org>", "<9@x.org>"});
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::SendOutBox(transfer).done, 2) << progress.Text();
  std::vector<std::string> sent = Recorded(into);
  ASSERT_EQ(sent.size(), 2u);
  // The leading line break ties In-Reply-To to the start of a header line, and the single string
  // also fixes that References follows directly.
  EXPECT_THAT(sent[0], HasSubstr("\nIn-Reply-To: <3@x.org>\nReferences: <1@x.org> <3@x.org>\n"));
  EXPECT_EQ(sent[1].find("In-Reply-To"), std::string::npos) << sent[1];
  EXPECT_EQ(sent[1].find("References"), std::string::npos) << sent[1];
}

TEST_F(SendTest, TheCommandGetsItsArgumentsWithoutAShell) {
  fs::path into = t.root / "sent-mail";
  // A shell would expand $HOME, run echo as a second command and replace the star with file names.
  // Here the single quotes only group words: they are taken off, and what they held arrives as one
  // argument.
  mail.outgoingCommand = RecordingCommand(into) + " '$HOME; echo x' *";
  PutOutMessage("OUT.001", {"jane@example.com"}, "S", {"t"});
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
  for (const auto& entry : fs::directory_iterator(into)) {
    if (entry.path().extension() != ".args") continue;
    std::ifstream in(entry.path());
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "-t\n-i\n$HOME; echo x\n*\n");
  }
}

// A sendmail is given the user's address of line 6 as the envelope sender (where bounces go),
// as two words of its own; a sender the command line gives stays the only one.
TEST_F(SendTest, ASendmailGetsTheOwnAddressAsItsEnvelopeSender) {
  const fs::path into = t.root / "sent-mail";
  fs::create_directories(into);
  // The script has to be called sendmail, since the program's name decides whether a sender is
  // added. It writes one argument per line, so -f and the address on separate lines prove that
  // they were passed as two words.
  const std::string sendmail = Script("sendmail", "printf '%s\\n' \"$@\" > \"" + into.string() +
                                                      "/args\"\n"
                                                      "cat > \"" +
                                                      into.string() + "/mail\"\n");
  const struct {
    std::string arguments, ownAddress, expected;
  } cases[] = {
      {" -t -i", "John Smith <jsmith@example.org>", "-f\njsmith@example.org\n-t\n-i\n"},
      {" -t -i", "JSMITH", "-f\nJSMITH\n-t\n-i\n"},  // a local user
      {" -t -i -f other@example.org", "jsmith@example.org", "-t\n-i\n-f\nother@example.org\n"},
      {" -t -i -rother@example.org", "jsmith@example.org", "-t\n-i\n-rother@example.org\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + " / " + c.ownAddress);
    // The quotes keep the path of the script one word even if the temporary directory has a space
    // in its name.
    mail.outgoingCommand = "'" + sendmail + "'" + c.arguments;
    mail.ownAddress = c.ownAddress;
    PutOutMessage("OUT.001", {"jane@example.com"}, "S", {"t"});
    wpost::Transfer transfer = MakeTransfer();
    ASSERT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
    EXPECT_EQ(t.ReadBytes(fs::relative(into / "args", t.root).string()), c.expected);
    // Frees the name for the next round, whose OUT.001 would otherwise be filed under the next
    // number.
    fs::remove(t.Path("MAIL/SENT.BOX/OUT.001"));
  }
}

TEST(EnvelopeSender, OnlyASendmailWithoutASenderOfItsOwnIsGivenOne) {
  using Words = std::vector<std::string>;
  // What counts is the last part of the program's path: "sendmail" itself or "sendmail." with a
  // suffix. So sendmail.postfix gets a sender, while sendmail-wrapper and a program x in a
  // directory called sendmail do not. An empty sender adds nothing, and neither does one that
  // begins with a dash, which the program would read as an option.
  const struct {
    Words command;
    std::string sender;
    Words expected;
  } cases[] = {
      {{"sendmail", "-t", "-i"}, "me@x.org", {"sendmail", "-f", "me@x.org", "-t", "-i"}},
      {{"/usr/sbin/sendmail", "-t"}, "me@x.org", {"/usr/sbin/sendmail", "-f", "me@x.org", "-t"}},
      {{"sendmail.postfix", "-t"}, "me@x.org", {"sendmail.postfix", "-f", "me@x.org", "-t"}},
      {{"msmtp", "-t"}, "me@x.org", {"msmtp", "-t"}},
      {{"/opt/sendmail-wrapper", "-t"}, "me@x.org", {"/opt/sendmail-wrapper", "-t"}},
      {{"/usr/sbin/sendmail/x", "-t"}, "me@x.org", {"/usr/sbin/sendmail/x", "-t"}},
      {{"sendmail", "-t", "-fboss@x.org"}, "me@x.org", {"sendmail", "-t", "-fboss@x.org"}},
      {{"sendmail", "-t"}, "", {"sendmail", "-t"}},
      {{"sendmail", "-t"}, "-oQ/tmp", {"sendmail", "-t"}},  // never an option
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.sender);
    EXPECT_EQ(wpost::WithEnvelopeSender(c.command, c.sender), c.expected);
  }
}

TEST_F(SendTest, TheBodyIsUtf8FromThePcCharacterSet) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  // In the PC character set 0x81 is ü, 0xE1 is ß, 0xC9 0xCD 0xBB draw the top of a double frame,
  // and 0x9C is the pound sign. Letters, line drawing and a currency sign together show that the
  // whole upper half is converted, not just the accents.
  PutOutMessage("OUT.001", {"jane@example.com"}, "S",
                {"Gr\x81\xE1"
                 "e \xC9\xCD\xBB 100\x9C"});
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
  std::string raw = Recorded(into).at(0);
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  ASSERT_NE(message, nullptr);
  // The bytes of the body, transfer encoding undone: UTF-8, whatever GMime would convert.
  GMimeObject* body = g_mime_message_get_mime_part(message);
  EXPECT_STREQ(g_mime_object_get_content_type_parameter(body, "charset"), "utf-8");
  GMimeStream* bytes = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(body)), bytes);
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(bytes));
  // The byte array has no closing zero, so its length has to be passed along.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(array->data), array->len),
            "Grüße ╔═╗ 100£\n");
  // The body belongs to the message and the array to the memory stream, so neither is released by
  // itself, and both must have been used before this point.
  g_object_unref(bytes);
  g_object_unref(message);
  g_object_unref(parser);
  g_object_unref(stream);
}

TEST_F(SendTest, ATakenNameInSentBoxIsRenumberedAsFilingDoes) {
  mail.outgoingCommand = RecordingCommand(t.root / "sent-mail");
  t.WriteLines("MAIL/SENT.BOX/OUT.001", {"an older message"});
  PutOutMessage("OUT.001", {"jane@example.com"}, "S", {"t"});
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::SendOutBox(transfer).done, 1);
  // The filing program's renumbering: the next number after the taken one.
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.002"}));
  // The message that was there first keeps its name and its text; the new one gives way.
  EXPECT_EQ(t.ReadLines("MAIL/SENT.BOX/OUT.001"), (std::vector<std::string>{"an older message"}));
}

// An empty box is no failure: the user gets a notice, and the status log is not even created.
TEST_F(SendTest, NothingToSend) {
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);
  EXPECT_EQ(count.total, 0);
  EXPECT_THAT(progress.Text(), HasSubstr("There is nothing to send in OUT.BOX."));
  EXPECT_FALSE(t.Exists("MAIL/STATUS.LOG"));
}

// Every failure leaves the message in OUT.BOX with a status record that says why, and a line
// on the screen.
struct FailureCase {
  // Becomes the last part of the test's name, so only letters, digits and underscores will do.
  std::string name;
  std::string command;  // "@script:" + body makes a script of that body
  // An empty list stands for a message without a recipient.
  std::vector<std::string> to;
  // At most 11 characters: "OUT.001 kept: " takes 14 of the 25 columns. With longer words the
  // padding computed in the test would wrap around to a huge unsigned number.
  std::string statusWords;
  std::string screenText;
  // True where the command itself is at fault (missing, hanging or unreadable), so that the next
  // message would fare no better. False where the trouble may concern this one message only, and
  // the step goes on to the next.
  bool stopsTheStep;
};

// The parameter comes in through WithParamInterface because SendTest is already a GoogleTest
// fixture; TestWithParam would bring in a second Test base.
class SendFailureTest : public SendTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SendFailureTest, TheMessageStaysInOutBoxWithAStatusRecord) {
  const FailureCase& c = GetParam();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // command begins with the marker. The marker is 8 characters long, which is what substr skips.
  mail.outgoingCommand = c.command.rfind("@script:", 0) == 0
                             ? "'" + Script("command", c.command.substr(8)) + "' -t -i"
                             : c.command;
  // The second message shows whether the step went on after the first failure.
  PutOutMessage("OUT.001", c.to, "First", {"one"});
  PutOutMessage("OUT.002", c.to, "Second", {"two"});
  // The limit is in seconds and keeps the hanging case short; its screen text names the same 2.
  wpost::Transfer transfer = MakeTransfer(2);
  wpost::StepCount count = wpost::SendOutBox(transfer);

  EXPECT_EQ(count.done, 0);
  EXPECT_EQ(count.stopped, c.stopsTheStep);
  EXPECT_EQ(count.kept, 2);  // the one that failed and, when the step stopped, the one not tried
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.002"}));
  EXPECT_TRUE(Files("MAIL/SENT.BOX").empty());
  std::vector<std::string> status = StatusLog();
  // A message that was not tried gets no record, so a stopped step logs only the one that failed.
  ASSERT_EQ(status.size(), c.stopsTheStep ? 1u : 2u);
  EXPECT_EQ(status[0].size(), 80u);
  EXPECT_EQ(status[0].substr(28, 5), "First");
  std::string words = "OUT.001 kept: " + c.statusWords;
  EXPECT_EQ(status[0].substr(55), words + std::string(25 - words.size(), ' '));
  ASSERT_FALSE(progress.results.empty());
  EXPECT_TRUE(progress.results[0].second);
  EXPECT_THAT(progress.results[0].first, HasSubstr(c.screenText));
  EXPECT_THAT(progress.results[0].first, HasSubstr("it stays in OUT.BOX."));
}

// The script that exits with 67 reads all its input first, so the exit status is the only thing
// wrong, and its error output appears in brackets on the screen. The two cases about recipients
// use /bin/true, which would accept any mail, so the failure has to come from the check of the
// addresses and not from the command.
INSTANTIATE_TEST_SUITE_P(
    Failures, SendFailureTest,
    ::testing::Values(
        FailureCase{"Missing",
                    "/nonexistent/sendmail -t -i",
                    {"jane@example.com"},
                    "no command",
                    "the outgoing mail command \"/nonexistent/sendmail\" was not found",
                    true},
        FailureCase{"ExitNonZero",
                    "@script:cat >/dev/null; echo 'user unknown' >&2; exit 67\n",
                    {"jane@example.com"},
                    "exit 67",
                    "ended with status 67 (user unknown)",
                    false},
        FailureCase{"Hangs",
                    "@script:exec sleep 600\n",
                    {"jane@example.com"},
                    "time-out",
                    "did not finish within 2 seconds and was stopped",
                    true},
        FailureCase{"KilledBySignal",
                    "@script:kill -9 $$\n",
                    {"jane@example.com"},
                    "signal 9",
                    "was ended by signal 9",
                    false},
        FailureCase{"OpenQuote",
                    "sendmail 'oops",
                    {"jane@example.com"},
                    "bad command",
                    "the outgoing mail command cannot be read: a single quote is not closed",
                    true},
        FailureCase{"NoRecipient", "/bin/true", {}, "no address", "no recipient", false},
        FailureCase{"BadAddress",
                    "/bin/true",
                    {"jane@example.com, <broken@"},
                    "bad address",
                    "bad address <broken@",
                    false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SendTest, ACommandThatIsNotExecutableCannotBeStarted) {
  std::string path = Script("not-executable", "exit 0\n");
  // The file exists but has no execute permission, so this fails when the command is started,
  // unlike the missing command, which is not found at all.
  chmod(path.c_str(), 0644);
  mail.outgoingCommand = "'" + path + "'";
  PutOutMessage("OUT.001", {"jane@example.com"}, "S", {"t"});
  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);
  // Root's rights may differ, so the test is skipped only if the message really went out;
  // otherwise the checks below hold for root too.
  if (geteuid() == 0 && count.done == 1) GTEST_SKIP() << "root may run a file without x bits";
  EXPECT_EQ(count.done, 0);
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001"}));
  EXPECT_THAT(progress.Text(), HasSubstr("could not be started"));
  // The status log uses the same words as for a command line that cannot be read. Only the text on
  // the screen tells the two apart.
  EXPECT_THAT(StatusLog().at(0), HasSubstr("OUT.001 kept: bad command"));
}

TEST_F(SendTest, AHangingCommandAndWhatItStartedAreKilled) {
  fs::path pidFile = t.root / "child.pid";
  // The script starts a sleep in the background, notes its process number and waits for it, so
  // both are still running when the 2 seconds are over. Killing the script alone would leave the
  // sleep behind, since SIGKILL is not passed on to children.
  mail.outgoingCommand =
      "'" + Script("hang", "sleep 600 &\necho $! > '" + pidFile.string() + "'\nwait\n") + "'";
  PutOutMessage("OUT.001", {"jane@example.com"}, "S", {"t"});
  wpost::Transfer transfer = MakeTransfer(2);
  EXPECT_TRUE(wpost::SendOutBox(transfer).stopped);
  std::ifstream in(pidFile);
  pid_t child = 0;
  ASSERT_TRUE(in >> child);
  // SIGKILL takes effect soon but not at once: wait (generously) until the command's child is
  // gone, or a zombie nobody has reaped yet.
  auto running = [&] {
    // The file begins with the process number, the name in parentheses and the state. Reading by
    // words works because the name "sleep" has no space. If the process is gone the file cannot be
    // opened, the reads fail and the result is false.
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, comm, state;
    return static_cast<bool>(stat >> pid >> comm >> state) && state != "Z";
  };
  // At most 1000 waits of 10 ms, about 10 seconds. That is far less than the 600 the child would
  // sleep, so it cannot have ended by itself.
  for (int i = 0; i < 1000 && running(); ++i) usleep(10000);
  EXPECT_FALSE(running()) << "the command's child still runs";
}

TEST_F(SendTest, ThroughTheLocalServiceEachRecipientGetsItOnce) {
  // An empty command selects the local mail service.
  mail.outgoingCommand = "";
  PutOutMessage("OUT.001", {"jane@example.com, JANE,", "bob"}, "Hello", {"hi"});
  wpost::Transfer transfer = MakeTransfer();
  ASSERT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
  EXPECT_EQ(Count(t.Path("MAIL/MAILSVC/JANE/new")), 1u);
  EXPECT_EQ(Count(t.Path("MAIL/MAILSVC/BOB/new")), 1u);
  EXPECT_EQ(Files("MAIL/SENT.BOX"), (std::vector<std::string>{"OUT.001"}));
}

struct MailboxCase {
  std::string address, name;
};
class LocalMailboxNameTest : public ::testing::TestWithParam<MailboxCase> {};
// The name becomes a directory of the mail service, so it must not lead out of there, whatever the
// address holds.
TEST_P(LocalMailboxNameTest, KeepsTheMailboxInsideTheService) {
  EXPECT_EQ(wpost::LocalMailboxName(GetParam().address), GetParam().name);
}
// The part from the @ on is dropped, leading dots are removed, and slashes, backslashes and bytes
// outside ASCII each become an underscore. So "../../etc/passwd" loses its first two dots and then
// has three slashes replaced, giving "_.._etc_passwd". The ü is two bytes in UTF-8 and gives two
// underscores. Nothing is left of "..." or of an address without a local part.
INSTANTIATE_TEST_SUITE_P(Names, LocalMailboxNameTest,
                         ::testing::Values(MailboxCase{"jsmith", "jsmith"},
                                           MailboxCase{"Jane.Doe@example.com", "Jane.Doe"},
                                           MailboxCase{"../../etc/passwd", "_.._etc_passwd"},
                                           MailboxCase{"a\\b", "a_b"}, MailboxCase{"...", ""},
                                           MailboxCase{"@example.com", ""},
                                           MailboxCase{"J\xC3\xBCrgen", "J__rgen"}));

}  // namespace
}  // namespace wpost_testing

namespace wpost_testing {
namespace {

class SendAttachmentsTest : public SendTest {
 protected:
  // Writes only the record that ties files to a message in OUT.BOX. The files themselves are up to
  // the test, which may leave one out on purpose.
  void Attach(const std::string& message, const std::vector<mailstore::Attachment>& list) {
    mailstore::WriteAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\OUT.BOX\\" + message, list);
  }
};

TEST_F(SendAttachmentsTest, TheFilesGoWithTheMailAndTheRecordIntoSentBox) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  PutOutMessage("OUT.001", {"jane@example.com"}, "Report", {"attached"});
  // Fifteen bytes make exactly twenty base64 characters without padding, so the encoded text can
  // be searched for as one piece.
  t.WriteBytes("MAIL/PARTS/ATT00001/REPORT.PDF", "%PDF-1.4 report");
  // The fields are the path below the mail directory, the content type, the name the recipient
  // sees and the charset, which is empty when none is known.
  const std::vector<mailstore::Attachment> list = {
      {"PARTS\\ATT00001\\REPORT.PDF", "application/pdf", "Q3 report.pdf", ""}};
  Attach("OUT.001", list);
  // Takes the name in SENT.BOX, so the message is renumbered on filing and its record has to
  // follow it to the new name.
  t.WriteLines("MAIL/SENT.BOX/OUT.001", {"an earlier message of the name"});

  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);
  EXPECT_EQ(count.done, 1) << progress.Text();
  EXPECT_EQ(progress.Problems(), 0) << progress.Text();
  std::vector<std::string> sent = Recorded(into);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0], HasSubstr("Content-Type: multipart/mixed"));
  EXPECT_THAT(sent[0], HasSubstr("Content-Type: application/pdf"));
  EXPECT_THAT(sent[0], HasSubstr("filename=\"Q3 report.pdf\""));
  EXPECT_THAT(sent[0], HasSubstr("JVBERi0xLjQgcmVwb3J0"));  // the bytes in base64
  // Filed as OUT.002 in SENT.BOX, with its record under that name.
  EXPECT_EQ(mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\SENT.BOX\\OUT.002"),
            list);
  // The earlier message had no attachments and must not inherit the record through the shared
  // name.
  EXPECT_TRUE(
      mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\SENT.BOX\\OUT.001").empty());
  // The directory of records for OUT.BOX goes away with its last record, but the attached file
  // stays, since the record in SENT.BOX still names it.
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/OUT.BOX"));
  EXPECT_TRUE(t.Exists("MAIL/PARTS/ATT00001/REPORT.PDF"));
}

// The charset the record keeps for a text (a forwarded message's text attachment) goes with
// it into the mail.
TEST_F(SendAttachmentsTest, ATextGoesWithTheCharsetItsRecordNames) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  PutOutMessage("OUT.001", {"jane@example.com"}, "Menu", {"attached"});
  // 0xE9 is é in ISO 8859-1 but another character in the PC character set, so the bytes are
  // readable only with the right charset beside them. The message's own text goes out as UTF-8,
  // which would be wrong for this file.
  t.WriteBytes("MAIL/PARTS/ATT00001/MENU.TXT", "caf\xE9\n");
  Attach("OUT.001", {{"PARTS\\ATT00001\\MENU.TXT", "text/plain", "menu.txt", "iso-8859-1"}});

  wpost::Transfer transfer = MakeTransfer();
  EXPECT_EQ(wpost::SendOutBox(transfer).done, 1) << progress.Text();
  std::vector<std::string> sent = Recorded(into);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0], HasSubstr("Content-Type: text/plain; name=menu.txt; charset=iso-8859-1\n"));
}

// A message is never sent without a file it names: it waits in OUT.BOX, and says why.
TEST_F(SendAttachmentsTest, AFileThatIsGoneOrTooLargeKeepsTheMessage) {
  fs::path into = t.root / "sent-mail";
  mail.outgoingCommand = RecordingCommand(into);
  PutOutMessage("OUT.001", {"jane@example.com"}, "Gone", {"x"});
  // No file is written for this record, which is what makes the attachment missing.
  Attach("OUT.001", {{"PARTS\\ATT00001\\GONE.PDF", "application/pdf", "gone.pdf", ""}});
  PutOutMessage("OUT.002", {"jane@example.com"}, "Large", {"x"});
  // One byte over the limit, the smallest size that must be refused.
  t.WriteBytes("MAIL/PARTS/ATT00002/BIG.BIN",
               std::string(static_cast<size_t>(mailstore::kLargestAttachments) + 1, 'x'));
  Attach("OUT.002", {{"PARTS\\ATT00002\\BIG.BIN", "application/octet-stream", "", ""}});

  wpost::Transfer transfer = MakeTransfer();
  wpost::StepCount count = wpost::SendOutBox(transfer);
  EXPECT_EQ(count.done, 0);
  EXPECT_EQ(count.kept, 2);
  EXPECT_TRUE(Recorded(into).empty());
  EXPECT_EQ(Files("MAIL/OUT.BOX"), (std::vector<std::string>{"OUT.001", "OUT.002"}));
  // Both failures concern a single message, so the step does not stop at the first, and each
  // message gets its own line.
  ASSERT_EQ(progress.results.size(), 2u);
  EXPECT_THAT(
      progress.results[0].first,
      HasSubstr("OUT.001 not sent: its attachment gone.pdf is missing; it stays in OUT.BOX."));
  EXPECT_THAT(progress.results[1].first,
              HasSubstr("its attachments hold more than 20 MB, more than mail servers take"));
  std::vector<std::string> status = StatusLog();
  ASSERT_EQ(status.size(), 2u);
  // The reason is cut to fit: 14 characters of "OUT.001 kept: " leave 11 of the 25 columns. The
  // comparison covers 23 of them and leaves the last two open.
  EXPECT_EQ(status[0].substr(55, 23), "OUT.001 kept: attachmen");
}

}  // namespace
}  // namespace wpost_testing
