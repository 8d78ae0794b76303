// Attachments through the real programs in a terminal: a file attached in COMPOSE (its name not
// ASCII) goes out in a multipart/mixed mail to oneself, comes back with Auto Send & Receive,
// and is listed in the reader and shown by the desktop's viewer (a stand-in run-mailcap on
// PATH); an attachment is copied into a directory, and a forward carries copies of them out.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "host/text/cp437.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kPdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

// Every file under a directory whose bytes hold the text.
std::vector<fs::path> FilesHolding(const fs::path& dir, const std::string& text) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && ReadFile(e.path()).find(text) != std::string::npos)
      found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

class AttachmentsEndToEnd : public ::testing::Test {
 protected:
  AttachmentsEndToEnd() {
    char tmpl[] = "/tmp/wirepost-attach-XXXXXX";
    root = mkdtemp(tmpl);
    drive = root / "c";
    programs = root / "programs";
    fs::create_directories(programs);
    for (const char* name : {"wirepost", "boxer", "wpost", "compose", "compose1", "quill"})
      fs::create_symlink(Binary(name), programs / name);
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      fs::create_directories(drive / "MAIL" / box);
    std::vector<std::string> params = ParametersForMe();
    params[32] = " 7";
    WriteFile(drive / "WPOST.PAR", CrLf(params));
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"}));
    // The user's editor writes the text COMPOSE1 asks for.
    WriteScript(root / "edit", "printf 'The report is attached.\\n' >> \"$1\"");
    // The desktop's viewer: says what it was given and keeps a copy of the file.
    WriteScript(root / "bin/run-mailcap",
                "printf '%s\\n' \"$@\" > '" + (root / "viewer-args").string() + "'\n" +
                    "cp \"${2#*:}\" '" + (root / "viewed").string() + "'");
    WriteFile(root / "docs" / "Résumé 2026.pdf", kPdf);
    fs::create_directories(root / "saved");
  }
  ~AttachmentsEndToEnd() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  Options Suite() const {
    Options options = SuiteOnDrive(programs, drive);
    options.env["VISUAL"] = (root / "edit").string();
    options.env["XDG_CACHE_HOME"] = (root / "cache").string();
    const char* path = std::getenv("PATH");
    options.env["PATH"] = (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin");
    return options;
  }

  // From the main menu: an automatic session now (F3 send, F5 send and receive), back in the
  // main menu.
  void Session(Terminal& term, int key, const std::string& title) {
    term.Send(keys::F(2));
    ASSERT_TRUE(term.WaitForText("CONNECT TO WIREPOST"));
    term.Send(keys::F(key));
    ASSERT_TRUE(term.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
    term.Send(keys::F(2));
    ASSERT_TRUE(term.WaitForText(title));
    ASSERT_TRUE(term.WaitForText("Session complete. The main menu follows.")) << term.Dump();
    ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  }

  // The filing program's box menu back to the main menu.
  void BackToMain(Terminal& term, const std::vector<std::string>& screens) {
    for (const std::string& back : screens) {
      term.Send(keys::F(10));
      ASSERT_TRUE(term.WaitForText(back)) << term.Dump();
    }
  }

  fs::path root, drive, programs;
};

// Both ways: attached in COMPOSE, sent to oneself through the local service, received with its
// part kept, listed in the reader and shown.
TEST_F(AttachmentsEndToEnd, AFileAttachedInComposeGoesOutAndComesBackToBeShown) {
  Terminal term(Suite());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  term.Send(keys::F(4));
  ASSERT_TRUE(term.WaitForText("[F3] ATTACH FILES"));
  term.Send("ME\t\tThe report");
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("ATTACH FILES"));
  // A name that is no file first: said, and the message stays as it was.
  term.Send((root / "docs" / "gone.pdf").string() + "\r");
  ASSERT_TRUE(term.WaitForText("There is no file")) << term.Dump();
  for (int i = 0; i < 80; ++i) term.Send(keys::kBackspace);
  term.Send((root / "docs" / "Résumé 2026.pdf").string() + "\r");
  ASSERT_TRUE(term.WaitForText("Attached R_SUM_20.PDF (application/pdf).")) << term.Dump();
  EXPECT_TRUE(term.Shows("Résumé 2026.pdf")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("1 file attached: R_SUM_20.PDF")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS")) << term.Dump();
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("OTHER BOXES"));
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_TRUE(fs::exists(drive / "MAIL/ATTACHMENTS/OUT.BOX/OUT.007"));

  ASSERT_NO_FATAL_FAILURE(Session(term, 5, "AUTO SEND & RECEIVE"));
  EXPECT_TRUE(fs::exists(drive / "MAIL/SENT.BOX/OUT.007"));
  EXPECT_TRUE(fs::exists(drive / "MAIL/ATTACHMENTS/SENT.BOX/OUT.007"));
  // What went out: the text, then the file with its type and its name.
  std::vector<fs::path> mails = FilesHolding(drive / "MAIL/MAILSVC", "multipart/mixed");
  ASSERT_EQ(mails.size(), 1u);
  const std::string mail = ReadFile(mails[0]);
  EXPECT_NE(mail.find("Content-Type: application/pdf"), std::string::npos) << mail;
  EXPECT_NE(mail.find("filename*=iso-8859-1''R%E9sum%E9%202026.pdf"), std::string::npos) << mail;
  EXPECT_NE(mail.find("JVBERi0xLjQK"), std::string::npos) << mail;  // "%PDF-1.4\n" in base64

  // What came back: the message in IN.BOX, its part kept, listed and shown.
  std::vector<fs::path> in;
  for (const auto& e : fs::directory_iterator(drive / "MAIL/IN.BOX")) in.push_back(e.path());
  ASSERT_EQ(in.size(), 1u);
  const std::string name = in[0].filename().string();
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING " + name));
  ASSERT_TRUE(term.WaitForText("The report is attached."));
  term.Send("a");
  ASSERT_TRUE(term.WaitForText("[F10] BACK")) << term.Dump();
  ASSERT_TRUE(term.WaitForText("R_SUM_20.PDF")) << term.Dump();
  EXPECT_TRUE(term.Shows("application/pdf          Résumé 2026.pdf")) << term.Dump();
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Shown as application/pdf.")) << term.Dump();
  // The viewer's copy has the name the file was attached under.
  const std::string copy = (root / "cache/wirepost/view/R\u00e9sum\u00e9 2026.pdf").string();
  EXPECT_EQ(ReadFile(root / "viewer-args"), "--action=view\napplication/pdf:" + copy + "\n");
  EXPECT_EQ(ReadFile(root / "viewed"), kPdf);
  ASSERT_NO_FATAL_FAILURE(BackToMain(
      term, {"READING " + name, "Read Message(s)", "OTHER BOXES", "Electronic Filing System"}));
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

TEST_F(AttachmentsEndToEnd, AnAttachmentIsShownCopiedAndForwarded) {
  WriteFile(drive / "MAIL/IN.BOX/IN041526.001",
            CrLf({"From:   BOB", "To:     ME", "CC:     ", "Subj:   The report",
                  "Text: ", "Here it is.", "[Attachment: report.pdf, application/pdf, 52 bytes]",
                  "  saved as C:\\MAIL\\PARTS\\IN041526.001\\REPORT.PDF"}));
  WriteFile(drive / "MAIL/PARTS/IN041526.001/REPORT.PDF", kPdf);
  WriteFile(drive / "MAIL/ATTACHMENTS/IN.BOX/IN041526.001",
            "PARTS\\IN041526.001\\REPORT.PDF\tapplication/x-evil\t;rm -rf ~.pdf\r\n");
  Terminal term(Suite());
  ASSERT_TRUE(term.WaitForText("Electronic Filing System"));
  ASSERT_NO_FATAL_FAILURE(ReadInBoxMessage(term, 1, "READING IN041526.001"));
  term.Send("a");
  ASSERT_TRUE(term.WaitForText("[F10] BACK")) << term.Dump();
  EXPECT_TRUE(term.Shows("ATTACHMENTS OF IN041526.001"));
  EXPECT_TRUE(term.Shows("1  REPORT.PDF")) << term.Dump();

  // Shown: the viewer gets the type the bytes show and a copy under the sender's name without
  // the signs a shell reads.
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("Shown as application/pdf.")) << term.Dump();
  const std::string copy = (root / "cache/wirepost/view/_rm -rf _.pdf").string();
  EXPECT_EQ(ReadFile(root / "viewer-args"), "--action=view\napplication/pdf:" + copy + "\n");
  EXPECT_EQ(ReadFile(root / "viewed"), kPdf);

  // Copied into a directory typed as a host path.
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("Copy to directory:"));
  term.Send((root / "saved").string() + "\r");
  // Copied into a directory under the sender's name, which the host takes as it is.
  ASSERT_TRUE(term.WaitForText("Copied to " + (root / "saved/;rm -rf ~.pdf").string() + "."))
      << term.Dump();
  EXPECT_EQ(ReadFile(root / "saved/;rm -rf ~.pdf"), kPdf);

  // Back in the message, forwarded without comments: the forward has copies of its own.
  term.Send(keys::F(10));
  ASSERT_TRUE(term.WaitForText("READING IN041526.001"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("ENVELOPE DATA"));
  term.Send("ANN@EXAMPLE.ORG");
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("CREATE MESSAGE TEXT"));
  term.Send(keys::F(3));
  ASSERT_TRUE(term.WaitForText("COMPOSE FILING OPTIONS"));
  term.Send(keys::F(2));
  ASSERT_TRUE(term.WaitForText("READING IN041526.001"));
  EXPECT_EQ(ReadFile(drive / "MAIL/PARTS/ATT00001/REPORT.PDF"), kPdf);
  ASSERT_NO_FATAL_FAILURE(
      BackToMain(term, {"Read Message(s)", "OTHER BOXES", "Electronic Filing System"}));
  ASSERT_NO_FATAL_FAILURE(Session(term, 3, "AUTO SEND"));
  std::vector<fs::path> mails = FilesHolding(drive / "MAIL/MAILSVC", "multipart/mixed");
  ASSERT_EQ(mails.size(), 1u);
  const std::string mail = ReadFile(mails[0]);
  EXPECT_NE(mail.find("Forwarded message from PC Wirepost:"), std::string::npos) << mail;
  EXPECT_NE(mail.find("filename=\";rm -rf ~.pdf\""), std::string::npos) << mail;
  EXPECT_TRUE(fs::exists(drive / "MAIL/PARTS/IN041526.001/REPORT.PDF"));
  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

}  // namespace
}  // namespace e2e
