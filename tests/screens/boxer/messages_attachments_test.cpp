// "A" in the reader: the attachments of the message shown, opened with the desktop's viewer
// (a copy under a name the suite makes, the type its bytes show) or copied into a directory;
// and how the attachments follow a message that is forwarded, filed or purged.
#include <fstream>
#include <sstream>

#include "boxer/boxes/box_management.h"
#include "boxer/messages/forward.h"
#include "mailstore/attachment_record.h"
#include "mailstore/purged_mail.h"
#include "messages_fixture.h"

namespace boxer_tests {
namespace {

using boxer::Screen;
using host::keys::kDown;
using host::keys::kUp;
using mailstore::Attachment;
using testing_support::Repeat;

// Message 1 of IN.BOX is given attachments, and scripted keys open, copy, forward, file or purge
// them. Part writes a file under PARTS and returns the entry naming it; Attach then records such
// entries for a message, which must be done before the reader runs. Open presses A and the given
// keys, and when they run out the last screen stays up for the checks. What reached a viewer is
// read from the recorded shell commands and the copy in the view directory. The later tests follow
// the records and the files separately, because a record can move while its file stays where it
// was.
const std::string kPdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
// The mail calls this application/pdf, so the text/plain expected for it can come from nothing but
// its bytes.
const std::string kScript = "#!/bin/sh\nrm -rf \"$HOME\"\n";

// The bytes of a real program of the machine the test runs on, read in binary so that none is
// changed. If the file cannot be opened the result is an empty string.
std::string ProgramBytes() {
  std::ifstream in("/bin/true", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Attachments : public MessagesTest {
 protected:
  Attachments() {
    Box("IN.BOX", {{"IN041526.001", {"From:   BOB", "Subj:   files", "Text: ", "see them"}},
                   {"IN041526.002", {"From:   ANN", "Subj:   none", "Text: "}}});
    t.programs.installed.insert({"run-mailcap", "xdg-open"});
  }
  // A kept file in PARTS\IN041526.001 and the attachment naming it.
  Attachment Part(const std::string& file, const std::string& bytes, const std::string& type,
                  const std::string& name, const std::string& charset = "") {
    t.WriteBytes("MAIL/PARTS/IN041526.001/" + file, bytes);
    return {"PARTS\\IN041526.001\\" + file, type, name, charset};
  }
  void Attach(const std::vector<Attachment>& list,
              const std::string& message = "C:\\MAIL\\IN.BOX\\IN041526.001") {
    mailstore::WriteAttachments(t.host->fs, "C:\\MAIL", message, list);
  }
  void Mailcap() { t.programs.hostPrograms["run-mailcap"] = "/usr/bin/run-mailcap"; }
  // Reads message 1, presses A and then the keys.
  Ended Open(const std::vector<std::string>& keys, int n = 1) {
    t.keys.Key("a");
    for (const auto& key : keys) t.keys.Key(key);
    return Read(n);
  }
  std::string ViewCopy(const std::string& name) const { return (t.root / "view" / name).string(); }
};

TEST_F(Attachments, TheListShowsEachFileWithItsSizeTypeAndNameAndTheFirstChosen) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "R\xC3\xA9sum\xC3\xA9 2026.pdf"),
          Part("PART2.HTM", "<p>hi</p>", "text/html", "")});
  Open({});
  // As the scan tables: title and heading in yellow, each over a double line; only the chosen
  // row is black on white.
  EXPECT_TRUE(t.Shows(1, 1, "ATTACHMENTS OF IN041526.001"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 1, 1, 27, kit::Yellow, kit::Black));
  EXPECT_EQ(t.Row(2), Repeat(79, "═") + " ");
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 2, 1, 79, kit::Yellow, kit::Black));
  EXPECT_EQ(t.Row(3),
            "No.  File                Bytes  Type                     Name" + std::string(19, ' '));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 3, 1, 61, kit::Yellow, kit::Black));
  EXPECT_EQ(t.Row(4), Repeat(79, "═") + " ");
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 4, 1, 79, kit::Yellow, kit::Black));
  const std::string size = std::to_string(kPdf.size());
  EXPECT_EQ(t.Text(5, 1, 71), "  1  REPORT.PDF   " + std::string(11 - size.size(), ' ') + size +
                                  "  application/pdf          Résumé 2026.pdf");
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 5, 1, 80, kit::Black, kit::White));  // chosen
  EXPECT_TRUE(t.Shows(6, 1, "  2  PART2.HTM"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 6, 1, 80, kit::BrightWhite, kit::Black));
  EXPECT_TRUE(t.Shows(25, 1, "[ENTER/F2] OPEN  [F3] COPY TO A DIRECTORY  [UP/DOWN] CHOOSE"));
  EXPECT_TRUE(t.Shows(25, 63, "[F10] BACK"));
}

// The first run has no key for the prompt and so leaves it on the screen; the second answers it
// and lands on message 2 again.
TEST_F(Attachments, AMessageWithoutAttachmentsSaysSoAndIsShownAgain) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  Ended ended = Open({}, 2);
  EXPECT_TRUE(t.Shows(1, 1, "This message has no attachments."));
  EXPECT_TRUE(t.Shows(2, 1, "PRESS SPACE BAR TO CONTINUE."));
  ended = Open({kSpace}, 2);
  EXPECT_EQ(ended.returned, Screen::Reader);
  EXPECT_EQ(state.reader.n, 2);
}

TEST_F(Attachments, F10AndEscGoBackToTheMessageAndOtherKeysBeep) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  for (const std::string& back : {F(10), kEsc}) {
    // The count runs on through both rounds of the loop, so the difference is what gets compared.
    const int beeps = t.screen.beeps;
    Ended ended = Open({"x", F(9), back});
    EXPECT_EQ(ended.returned, Screen::Reader);
    EXPECT_EQ(t.screen.beeps - beeps, 1 + 2);  // the short message's end, then the two keys
    EXPECT_TRUE(t.programs.shellCommands.empty());
  }
}

// With the action pop-up shown "A" is a letter like any other: ignored, the pop-up stays;
// once the pop-up is closed it opens the list.
TEST_F(Attachments, AIsIgnoredWhileTheActionPopUpIsShown) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  for (const char* letter : {"a", "A"}) {
    t.display.SetColour(kit::BrightWhite, kit::Black);
    t.keys.Key(F(1)).Key(letter);
    Ended ended = Read(1);
    EXPECT_TRUE(ended.scriptRanOut) << letter;
    EXPECT_TRUE(state.reader.popupShown) << letter;
    EXPECT_TRUE(t.Shows(3, 39, "ACTION COMMANDS")) << letter;
    EXPECT_FALSE(t.Shows(1, 1, "ATTACHMENTS OF")) << letter;
  }
  t.keys.Key(F(1)).Key(F(10)).Key("A");
  Read(1);
  EXPECT_TRUE(t.Shows(1, 1, "ATTACHMENTS OF IN041526.001"));
}

// Whatever the sender named the file and called its type, the viewer gets the type the bytes
// show and a copy named by the suite; no name from the mail reaches its command line.
// The viewer's copy has the sender's name without what a shell or a command line reads, and
// the extension of the type its bytes show: no viewer picks a program by the sender's name.
TEST_F(Attachments, TheViewerGetsACopyUnderTheSendersNameMadeSafeWithTheTypeOfItsBytes) {
  Mailcap();
  Attach({Part("EVIL_RM.SH", kPdf, "application/x-sh", "evil;rm -rf ~.sh")});
  Open({kEnter});
  ASSERT_EQ(t.programs.shellCommands.size(), 1u) << t.Dump();
  const std::string copy = ViewCopy("evil_rm -rf _.sh.pdf");
  EXPECT_EQ(t.programs.shellCommands[0],
            (std::vector<std::string>{"/usr/bin/run-mailcap", "--action=view",
                                      "application/pdf:" + copy}));
  for (const std::string& argument : t.programs.shellCommands[0])
    EXPECT_EQ(argument.find_first_of(";~"), std::string::npos) << argument;
  std::ifstream in(copy, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), kPdf);
  EXPECT_TRUE(t.Shows(20, 1, "Shown as application/pdf."));
  EXPECT_TRUE(t.Shows(1, 1, "ATTACHMENTS OF IN041526.001"));  // drawn again after the viewer
}

TEST_F(Attachments, AScriptIsShownAsTextAndAProgramNeverReachesAViewer) {
  Mailcap();
  Attach({Part("SETUP.SH", kScript, "application/pdf", "invoice.pdf"),
          Part("INVOICE.PDF", ProgramBytes(), "application/pdf", "invoice.pdf")});
  Open({F(2), kDown, F(2)});
  ASSERT_EQ(t.programs.shellCommands.size(), 1u) << t.Dump();
  EXPECT_EQ(t.programs.shellCommands[0].back(), "text/plain:" + ViewCopy("invoice.pdf.txt"));
  EXPECT_TRUE(t.Shows(20, 1, "This attachment is a program, and programs are never run."));
  EXPECT_FALSE(fs::exists(ViewCopy("attachment.bin")));
}

TEST_F(Attachments, WithoutRunMailcapXdgOpenIsUsedAndWithNeitherTheScreenSaysWhatToInstall) {
  // The length is given because the bytes contain zeros: without it the string would end at the
  // first one, after 8 of the 16 bytes.
  Attach({Part("PHOTO.PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png", "")});
  t.programs.hostPrograms["xdg-open"] = "/usr/bin/xdg-open";
  Open({kEnter});
  ASSERT_EQ(t.programs.shellCommands.size(), 1u) << t.Dump();
  // Unlike run-mailcap, xdg-open is handed the path alone, so the type shows in the extension and
  // nowhere else.
  EXPECT_EQ(t.programs.shellCommands[0],
            (std::vector<std::string>{"/usr/bin/xdg-open", ViewCopy("attachment.png")}));

  // The recorded commands are cleared along with the programs, or the first run's command would
  // still be there for the check below.
  t.programs.hostPrograms.clear();
  t.programs.shellCommands.clear();
  Open({kEnter});
  EXPECT_TRUE(t.programs.shellCommands.empty());
  EXPECT_TRUE(t.Shows(20, 1, "No viewer was found: install run-mailcap (mailcap) or xdg-open"));
}

TEST_F(Attachments, AViewerThatFailsOrAFileThatIsGoneIsSaid) {
  Mailcap();
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", ""),
          {"PARTS\\IN041526.001\\GONE.PDF", "application/pdf", "gone.pdf", ""}});
  t.programs.onShell = [](const std::vector<std::string>&) { return 3; };
  Open({kEnter});
  EXPECT_TRUE(t.Shows(20, 1, "The viewer ended with status 3 (application/pdf)."));
  EXPECT_TRUE(t.Shows(6, 1, "  2  GONE.PDF         missing"));
  Open({kDown, kEnter});
  EXPECT_TRUE(t.Shows(20, 1, "The file of this attachment is missing: PARTS\\IN041526.001\\GONE"));
}

// A text goes to the viewer in the user's character set, converted from the charset its
// record names; the kept file is never changed. Bytes invalid in that charset are shown
// replaced.
TEST_F(Attachments, ATextIsShownInTheUsersCharacterSetFromItsOwn) {
  Mailcap();
  const std::string latin1 =
      "Gr\xFC\xDF"
      "e aus K\xF6ln\n";
  const std::string kept = "From: Ivan <ivan@example.ru>\nSubject: Привет\n\nМир, café\n";
  const std::string wrong = "caf\xE9\n";
  Attach({Part("GRUSS.TXT", latin1, "text/plain", "gruss.txt", "iso-8859-1"),
          Part("UTF8TEXT.TXT", kept, "text/plain", "", "utf-8"),
          Part("WRONG.TXT", wrong, "text/plain", "wrong.txt", "utf-8"),
          Part("PLAIN.TXT", latin1, "text/plain", "plain.txt")});
  struct Case {
    int downs;
    std::string userCharset;
    std::string shown;
    std::string keptBytes;
  };
  const Case cases[] = {
      {0, "UTF-8", "Grüße aus Köln\n", latin1},
      {0, "ISO-8859-15", latin1, latin1},
      {1, "UTF-8", kept, kept},
      {1, "ISO-8859-1", "From: Ivan <ivan@example.ru>\nSubject: ??????\n\n???, caf\xE9\n", kept},
      {2, "UTF-8", "caf\xEF\xBF\xBD\n", wrong},
      {2, "ISO-8859-1", "caf?\n", wrong},
      {3, "UTF-8", latin1, latin1},  // no charset recorded: the bytes as they are
  };
  const std::string files[] = {"GRUSS.TXT", "UTF8TEXT.TXT", "WRONG.TXT", "PLAIN.TXT"};
  // The viewer's copy has the name the file came with, the kept UTF-8 text (no name) a plain one.
  const std::string copies[] = {"gruss.txt", "attachment.txt", "wrong.txt", "plain.txt"};
  for (const Case& c : cases) {
    t.settings.userCharset = c.userCharset;
    t.programs.shellCommands.clear();
    std::vector<std::string> keys(static_cast<size_t>(c.downs), kDown);
    keys.push_back(kEnter);
    Open(keys);
    const std::string& file = files[c.downs];
    ASSERT_EQ(t.programs.shellCommands.size(), 1u) << file << t.Dump();
    const std::string& copy = copies[c.downs];
    EXPECT_EQ(t.programs.shellCommands[0].back(), "text/plain:" + ViewCopy(copy));
    EXPECT_EQ(t.ReadBytes("view/" + copy), c.shown) << file << " in " << c.userCharset;
    EXPECT_EQ(t.ReadBytes("MAIL/PARTS/IN041526.001/" + file), c.keptBytes) << file;
  }
}

TEST_F(Attachments, UpAndDownChooseTheOneOpenedAndStopAtTheEnds) {
  Mailcap();
  Attach({Part("A.TXT", "a\n", "text/plain", ""), Part("B.TXT", "b\n", "text/plain", ""),
          Part("C.TXT", "c\n", "text/plain", "")});
  const int beeps = t.screen.beeps;
  Open({kUp, kDown, kDown, kDown, kUp, kEnter});
  EXPECT_EQ(t.screen.beeps - beeps, 1 + 2);  // the message's end, Up on the first, Down on the last
  ASSERT_EQ(t.programs.shellCommands.size(), 1u);
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 6, 1, 80, kit::Black, kit::White)) << t.Dump();
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 7, 1, 80, kit::BrightWhite, kit::Black));
  std::ifstream in(ViewCopy("attachment.txt"));
  std::string shown;
  std::getline(in, shown);
  EXPECT_EQ(shown, "b");
}

TEST_F(Attachments, ALongListScrollsWithTheChoice) {
  std::vector<Attachment> list;
  for (int i = 1; i <= 20; ++i)
    list.push_back(Part("F" + std::to_string(i) + ".TXT", "x", "text/plain", ""));
  Attach(list);
  std::vector<std::string> keys(15, kDown);
  Open(keys);
  EXPECT_TRUE(t.Shows(5, 1, "  3  F3.TXT"));
  EXPECT_TRUE(t.Shows(18, 1, " 16  F16.TXT"));
  EXPECT_TRUE(t.Shows(19, 1, "  ... more below"));
  EXPECT_TRUE(testing_support::ColoursAre(t.display, 18, 1, 80, kit::Black, kit::White));
}

TEST_F(Attachments, F3CopiesIntoTheDirectoryNamedAndNeverReplacesAFile) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "report.pdf")});
  fs::create_directories(t.Path("SAVED"));
  t.WriteBytes("SAVED/report.pdf", "mine");
  Open({F(3)});
  EXPECT_TRUE(t.Shows(23, 1, "Copy to directory: "));
  t.keys.Type("C:\\SAVED").Key(kEnter);
  Open({F(3), "C", ":", "\\", "S", "A", "V", "E", "D", kEnter});
  EXPECT_EQ(t.ReadBytes("SAVED/report.pdf"), "mine");
  EXPECT_EQ(t.ReadBytes("SAVED/report (2).pdf"), kPdf);
  EXPECT_TRUE(ScreenHolds("Copied to " + t.Path("SAVED").string() + "/report (2).pdf."))
      << t.Dump();
  // A host path is taken as it is.
  const std::string host = t.Path("SAVED").string();
  t.keys.Key("a").Key(F(3)).Type(host).Key(kEnter);
  Read(1);
  EXPECT_EQ(t.ReadBytes("SAVED/report (3).pdf"), kPdf);
}

// F3 copies under the name the file came with, made safe for the host; the 8.3 name stays on
// the drive.
TEST_F(Attachments, F3CopiesUnderTheNameTheFileCameWith) {
  std::string longName;
  while (longName.size() < 10000) longName += "Long name ";
  longName += ".pdf";
  struct Case {
    std::string kept, name, copied;
  } cases[] = {
      {"R_SUM_T.PDF", "r\u00e9sum\u00e9 \u00e9t\u00e9.pdf", "r\u00e9sum\u00e9 \u00e9t\u00e9.pdf"},
      {"QUARTERL.DOC", "Quarterly Report 2026 final.docx", "Quarterly Report 2026 final.docx"},
      {"ARCHIVE.GZ", "archive.tar.gz", "archive.tar.gz"},
      {"FIX.PAT", "fix.patch", "fix.patch"},
      {"LONG_NAM.PDF", longName, longName.substr(0, 251) + ".pdf"},
      {"PART3.BIN", "....", "PART3.BIN"},
      // The record keeps control characters as blanks; the copy has no slash.
      {"PASSWD.TXT", "../../etc/pass\x07wd\t1.txt", "pass wd 1.txt"},
      {"TAKEN.TXT", "taken.txt", "taken (2).txt"},
  };
  fs::create_directories(t.Path("SAVED"));
  t.WriteBytes("SAVED/taken.txt", "mine");
  std::vector<Attachment> list;
  for (const Case& c : cases)
    list.push_back(Part(c.kept, "bytes of " + c.kept, "text/plain", c.name));
  Attach(list);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> keys(i, kDown);
    keys.push_back(F(3));
    t.keys.Key("a");
    for (const auto& key : keys) t.keys.Key(key);
    t.keys.Type(t.Path("SAVED").string()).Key(kEnter);
    Read(1);
    EXPECT_EQ(t.ReadBytes("SAVED/" + cases[i].copied), "bytes of " + cases[i].kept)
        << cases[i].name.substr(0, 80) << t.Dump();
  }
  EXPECT_EQ(t.ReadBytes("SAVED/taken.txt"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(t.Path("SAVED")), {}),
            static_cast<long>(std::size(cases)) + 1);
}

TEST_F(Attachments, F3IntoWhatIsNoDirectoryCopiesNothingAndSaysWhy) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  t.WriteBytes("A.FILE", "x");
  struct Case {
    const char* typed;
    const char* said;
  } cases[] = {
      {"C:\\NOWHERE", "There is no directory C:\\NOWHERE."},
      {"C:\\A.FILE", "C:\\A.FILE is not a directory."},
  };
  for (const Case& c : cases) {
    const int beeps = t.screen.beeps;
    t.keys.Key("a").Key(F(3)).Type(c.typed).Key(kEnter);
    Read(1);
    EXPECT_TRUE(t.Shows(20, 1, c.said)) << c.typed << t.Dump();
    EXPECT_EQ(t.screen.beeps - beeps, 2) << c.typed;  // the message's end, the failure
  }
  // The longest directory the field takes: the sentence runs on to the next row at a blank,
  // the name whole on one row.
  const std::string deep = "C:\\" + std::string(56, 'D');
  t.keys.Key("a").Key(F(3)).Type(deep).Key(kEnter);
  Read(1);
  EXPECT_TRUE(t.Shows(20, 1, "There is no directory")) << t.Dump();
  EXPECT_TRUE(t.Shows(21, 1, deep + ".")) << t.Dump();
  // F10 in the field leaves the list as it was.
  t.keys.Key("a").Key(F(3)).Type("C:\\").Key(F(10));
  Read(1);
  EXPECT_FALSE(t.Exists("REPORT.PDF"));
  EXPECT_TRUE(t.Shows(23, 1, std::string(80, ' ')));
}

// The message's attachments go where it goes, and with it when it goes for good.
TEST_F(Attachments, FilingAMessageTakesItsAttachmentsAlong) {
  // The box has to exist before the reader runs, as it is the one that 4 then chooses.
  fs::create_directories(Path("WORK.BOX"));
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  t.keys.Key(F(4)).Key("4").Key(kEnter);
  Read(1);
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/IN041526.001"));
  // The record is asked for under the message's new path. The old box's record directory goes once
  // nothing is left in it.
  EXPECT_EQ(
      mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\WORK.BOX\\IN041526.001").size(),
      1u);
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX"));
}

TEST_F(Attachments, APurgedMessageIsKeptWithItsAttachments) {
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")});
  t.keys.Key(F(9)).Key("Y");
  Read(1);
  EXPECT_FALSE(t.Exists("MAIL/IN.BOX/IN041526.001"));
  EXPECT_FALSE(t.Exists("MAIL/ATTACHMENTS/IN.BOX"));
  std::vector<mailstore::PurgedMessage> kept = mailstore::ListPurged(t.host->fs, "C:\\MAIL");
  ASSERT_EQ(kept.size(), 1u);
  // The record follows the message to the place where purged mail is kept, while the file it names
  // stays in PARTS, so the kept message can still reach it.
  EXPECT_EQ(
      mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", mailstore::KeptPath("C:\\MAIL", kept[0]))
          .size(),
      1u);
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/IN041526.001/REPORT.PDF"), kPdf);
}

// Two records lie under WORK.BOX, but only MSG1 has a message. That one is kept with its
// attachment; the leftover record yields no kept message, and its file OLD.PDF is deleted. Were a
// record left behind, the box's contents would not be fully accounted for.
TEST_F(Attachments, APurgedBoxCanBeRemovedWithTheRecordsOfItsMessages) {
  fs::create_directories(Path("WORK.BOX"));
  Message("WORK.BOX", "MSG1", {"From:   BOB"});
  Attach({Part("REPORT.PDF", kPdf, "application/pdf", "")}, "C:\\MAIL\\WORK.BOX\\MSG1");
  // And a record a message that is gone left behind.
  Attach({Part("OLD.PDF", kPdf, "application/pdf", "")}, "C:\\MAIL\\WORK.BOX\\GONE");
  t.keys.Key("4").Key(kEnter).Key("Y").Key(kSpace);
  Call([&] { return boxer::PurgeBox(state); });
  EXPECT_FALSE(t.Exists("MAIL/WORK.BOX")) << t.Dump();
  std::vector<mailstore::PurgedMessage> kept = mailstore::ListPurged(t.host->fs, "C:\\MAIL");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(
      mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", mailstore::KeptPath("C:\\MAIL", kept[0]))
          .size(),
      1u);
  EXPECT_FALSE(t.Exists("MAIL/PARTS/IN041526.001/OLD.PDF"));
}

TEST_F(Attachments, AForwardCarriesCopiesOfItsOwn) {
  t.WriteLines("HELP.FIL", {"8 filing help", "eight", "\xE4"});
  const Attachment report = Part("REPORT.PDF", kPdf, "application/pdf", "r\xC3\xA9sum\xC3\xA9.pdf");
  Attach({report});
  t.keys.Key(F(3)).Type("ANN").Key(F(2)).Key(F(3));
  Ended ended = Read(1);
  EXPECT_TRUE(t.Shows(5, 21, "COMPOSE FILING OPTIONS"));
  const auto forwarded =
      mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\OUT.BOX\\OUT.007");
  ASSERT_EQ(forwarded.size(), 1u);
  // The copy lies in a new directory of its own, not beside the original. Sharing the file would
  // let the deletion of the forward take the attachment away from the message in IN.BOX.
  EXPECT_EQ(forwarded[0].file, "PARTS\\ATT00001\\REPORT.PDF");
  EXPECT_EQ(forwarded[0].name, report.name);
  EXPECT_EQ(forwarded[0].type, "application/pdf");
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/ATT00001/REPORT.PDF"), kPdf);
  // Thrown away in the filing options, the forward takes only its own copies.
  t.keys.Key(F(10));
  // The first run ended on this screen, so it is called directly with the same state to receive
  // the F10.
  Call([&] { return boxer::ShowComposeFilingOptions(state); });
  EXPECT_FALSE(t.Exists("MAIL/OUT.BOX/OUT.007"));
  EXPECT_FALSE(t.Exists("MAIL/PARTS/ATT00001"));
  EXPECT_EQ(t.ReadBytes("MAIL/PARTS/IN041526.001/REPORT.PDF"), kPdf);
  // The original's record must be unchanged too, not just its file.
  EXPECT_EQ(mailstore::ReadAttachments(t.host->fs, "C:\\MAIL", "C:\\MAIL\\IN.BOX\\IN041526.001"),
            std::vector<Attachment>{report});
}

}  // namespace
}  // namespace boxer_tests
