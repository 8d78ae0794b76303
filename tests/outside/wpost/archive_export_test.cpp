// A box written out as an mboxrd file and read back by GMime's own mbox parser, as another mail
// program would: every message with its headers as the mail had them, its text in UTF-8 and
// its attachments byte for byte; an import of the export gives the same box; and an export
// never replaces a file, nor leaves half of one where the directory is read-only or full.
#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>

#include "mail_fixtures.h"
#include "outside/wpost/archive/box_export.h"
#include "outside/wpost/archive/box_import.h"
#include "outside/wpost/format/mime_library.h"
#include "support/private_mounts.h"
#include "support/run_child.h"
#include "support/support.h"

namespace wpost {
namespace {

namespace fs = std::filesystem;
namespace fx = wpost_fixtures;
using Lines = std::vector<std::string>;

const std::string kPdf = "%PDF-1.4\n" + fx::RandomBytes(6000, 7);
const std::string kCsv = "name,amount\r\nJürgen,10\r\n";

// The archive the tests bring in: a thread with Reply-To, a text the PC set cannot show
// whole, attachments (one with a name in UTF-8), and text lines that begin with "From ".
std::string Archive() {
  const std::string mails[] = {
      "From: Alice Green <alice@example.com>\nTo: Bob <bob@example.org>, carol@example.org\n"
      "CC: dave@example.org\nSubject: Lunch\nDate: Mon, 21 Dec 2026 10:00:00 +0000\n"
      "Message-ID: <lunch@example.com>\nReferences: <a@x> <b@x>\nReply-To: list@example.com\n"
      "\nFrom here on, a line that mbox writers quote.\n>From the quoted line.\nBye\n",
      "From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <juergen@example.de>\nTo: pc@example.org\n"
      "Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe_=E2=82=AC?=\nDate: Tue, 22 Dec 2026 09:30:00 +0100\n"
      "Message-ID: <gruss@example.de>\nMIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n"
      "Grüße aus Köln – 5 €\n",
      fx::MailWith(
          {{"attachment; filename=\"report.pdf\"", "application/pdf", kPdf},
           {"attachment; filename*=UTF-8''Gr%C3%B6%C3%9Fe.csv", "text/csv; charset=utf-8", kCsv}})};
  std::string mbox;
  for (const std::string& mail : mails) {
    mbox += "From someone Mon Dec 21 10:00:00 2026\n";
    for (size_t at = 0; at < mail.size();) {
      const size_t end = mail.find('\n', at) + 1;
      std::string line = mail.substr(at, end - at);
      if (line.substr(line.find_first_not_of('>')).starts_with("From ")) mbox += ">";
      mbox += line;
      at = end;
    }
    mbox += "\n";
  }
  return mbox;
}

struct Parsed {
  std::map<std::string, std::string> headers;  // as GMime decodes them
  std::string text;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

std::string Decoded(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  GMimeStream* out = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(content, out);
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
  std::string result(reinterpret_cast<const char*>(bytes->data), bytes->len);
  g_object_unref(out);
  return result;
}

// Every message of the mbox file, read by GMime's mbox parser.
std::vector<Parsed> ReadMbox(const fs::path& path) {
  InitMimeLibraries();
  std::vector<Parsed> messages;
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return messages;
  GMimeStream* stream = g_mime_stream_file_new(file);
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  g_mime_parser_set_format(parser, GMIME_FORMAT_MBOX);
  while (!g_mime_parser_eos(parser)) {
    GMimeMessage* mail = g_mime_parser_construct_message(parser, nullptr);
    if (!mail) break;
    Parsed parsed;
    auto list = [&](InternetAddressList* l) {
      char* text = internet_address_list_to_string(l, nullptr, FALSE);
      std::string s = text ? text : "";
      g_free(text);
      return s;
    };
    parsed.headers["From"] = list(g_mime_message_get_from(mail));
    parsed.headers["To"] = list(g_mime_message_get_to(mail));
    parsed.headers["CC"] = list(g_mime_message_get_cc(mail));
    parsed.headers["Reply-To"] = list(g_mime_message_get_reply_to(mail));
    parsed.headers["Subject"] = g_mime_message_get_subject(mail) ?: "";
    parsed.headers["Message-ID"] = g_mime_message_get_message_id(mail) ?: "";
    const char* refs = g_mime_object_get_header(GMIME_OBJECT(mail), "References");
    parsed.headers["References"] = refs ? refs : "";
    if (GDateTime* date = g_mime_message_get_date(mail))
      parsed.headers["Date"] = std::to_string(g_date_time_to_unix(date));
    GMimePartIter* iter = g_mime_part_iter_new(GMIME_OBJECT(mail));
    do {
      GMimeObject* current = g_mime_part_iter_get_current(iter);
      if (!current || !GMIME_IS_PART(current)) continue;
      GMimePart* part = GMIME_PART(current);
      const char* name = g_mime_part_get_filename(part);
      if (name) {
        parsed.files.emplace_back(name, Decoded(part));
      } else if (parsed.text.empty()) {
        parsed.text = Decoded(part);
      }
    } while (g_mime_part_iter_next(iter));
    // A message without parts: the message's own body.
    if (parsed.text.empty() && GMIME_IS_PART(g_mime_message_get_mime_part(mail)))
      parsed.text = Decoded(GMIME_PART(g_mime_message_get_mime_part(mail)));
    g_mime_part_iter_free(iter);
    g_object_unref(mail);
    // The empty line that ends a message in the file is the file's, not the message's.
    if (parsed.text.ends_with("\n\n")) parsed.text.pop_back();
    messages.push_back(std::move(parsed));
  }
  g_object_unref(parser);
  g_object_unref(stream);
  return messages;
}

// A mboxrd reader's text: one ">" less on every quoted "From " line (GMime leaves them).
std::string Unquoted(const std::string& text) {
  return std::regex_replace(text, std::regex("(^|\n)>(>*From )"), "$1$2");
}

// Bytes shown as text when they are, else by their size and a digest, to compare.
std::string Printable(const std::string& bytes) {
  for (char c : bytes)
    if (c == '\0' || (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\r'))
      return std::to_string(bytes.size()) + " bytes, hash " +
             std::to_string(std::hash<std::string>{}(bytes));
  return bytes;
}

class ArchiveExportTest : public ::testing::Test {
 protected:
  ArchiveExportTest() {
    fs::create_directories(t.Path("MAIL"));
    t.WriteBytes("old.mbox", Archive());
  }
  ImportReport Import(const std::string& relative, const std::string& box) {
    return ImportArchive(*t.dosfs, "C:\\MAIL", box, t.Path(relative), t.clock.Date());
  }
  ExportReport Export(const std::string& box, const fs::path& path) {
    return ExportBox(*t.dosfs, "C:\\MAIL", box, path);
  }
  Lines Files(const std::string& relative) const {
    Lines names;
    for (const auto& entry : fs::directory_iterator(t.Path(relative)))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A box's message files, the names of their PARTS folders left out, and every kept part.
  std::vector<Lines> BoxContents(const std::string& box) const {
    std::vector<Lines> contents;
    const std::regex folder(R"(\\PARTS\\[^\\]+\\)");
    for (const std::string& name : Files("MAIL/" + box)) {
      Lines lines;
      for (const std::string& line : t.ReadLines("MAIL/" + box + "/" + name))
        lines.push_back(std::regex_replace(line, folder, "\\PARTS\\*\\"));
      if (fs::exists(t.Path("MAIL/PARTS/" + name)))
        for (const std::string& part : Files("MAIL/PARTS/" + name))
          lines.push_back(part + ": " + Printable(t.ReadBytes("MAIL/PARTS/" + name + "/" + part)));
      contents.push_back(lines);
    }
    return contents;
  }

  testing_support::TestHost t;
};

TEST_F(ArchiveExportTest, AnotherMailProgramFindsEveryMessageHeaderAndAttachment) {
  ASSERT_EQ(Import("old.mbox", "ARCHIVE.BOX").counts.imported, 3);
  ExportReport report = Export("ARCHIVE.BOX", t.Path("out.mbox"));
  ASSERT_EQ(report.failure, "");
  EXPECT_EQ(report.exported, 3);
  std::vector<Parsed> mails = ReadMbox(t.Path("out.mbox"));
  ASSERT_EQ(mails.size(), 3u);

  const Parsed& lunch = mails[0];
  EXPECT_EQ(lunch.headers.at("From"), "Alice Green <alice@example.com>");
  EXPECT_EQ(lunch.headers.at("To"), "Bob <bob@example.org>, carol@example.org");
  EXPECT_EQ(lunch.headers.at("CC"), "dave@example.org");
  EXPECT_EQ(lunch.headers.at("Subject"), "Lunch");
  EXPECT_EQ(lunch.headers.at("Date"), "1797847200");  // 21 Dec 2026 10:00 UTC
  EXPECT_EQ(lunch.headers.at("Message-ID"), "lunch@example.com");
  EXPECT_EQ(lunch.headers.at("References"), "<a@x> <b@x>");
  EXPECT_EQ(lunch.headers.at("Reply-To"), "list@example.com");
  EXPECT_EQ(Unquoted(lunch.text),
            "From here on, a line that mbox writers quote.\n>From the quoted line.\nBye\n");

  const Parsed& gruss = mails[1];
  EXPECT_EQ(gruss.headers.at("From"), "Jürgen Müller <juergen@example.de>");
  EXPECT_EQ(gruss.headers.at("Subject"), "Grüße €");
  EXPECT_EQ(gruss.headers.at("Date"), "1797928200");  // 22 Dec 2026 08:30 UTC
  EXPECT_EQ(gruss.text, "Grüße aus Köln – 5 €\n");    // the kept UTF-8, not the PC set's "?"

  const Parsed& parts = mails[2];
  EXPECT_EQ(parts.text, "The files.\n");
  ASSERT_EQ(parts.files.size(), 2u);
  EXPECT_EQ(parts.files[0].first, "report.pdf");
  EXPECT_TRUE(parts.files[0].second == kPdf) << "the PDF is not byte for byte";
  EXPECT_EQ(parts.files[1].first, "Größe.csv");
  EXPECT_EQ(parts.files[1].second, kCsv);

  // mboxrd's quoting, which GMime's parser leaves as it is.
  const std::string raw = t.ReadBytes("out.mbox");
  EXPECT_NE(raw.find("\n>From here on,"), std::string::npos);
  EXPECT_NE(raw.find("\n>>From the quoted line."), std::string::npos);
}

TEST_F(ArchiveExportTest, AnImportOfTheExportGivesTheSameBox) {
  ASSERT_EQ(Import("old.mbox", "ARCHIVE.BOX").counts.imported, 3);
  ASSERT_EQ(Export("ARCHIVE.BOX", t.Path("out.mbox")).failure, "");
  ImportReport again = Import("out.mbox", "AGAIN.BOX");
  EXPECT_EQ(CountsText(again.counts), "3 imported, 0 already there, 0 refused");
  EXPECT_EQ(BoxContents("AGAIN.BOX"), BoxContents("ARCHIVE.BOX"));
  // And into the box it came from, nothing of what has a Message-ID, which knows it again.
  EXPECT_EQ(Import("out.mbox", "ARCHIVE.BOX").counts.alreadyThere, 2);
}

TEST_F(ArchiveExportTest, AMessageWrittenHereHasItsEnvelopeAsHeaders) {
  t.WriteLines("MAIL/OUT.BOX/OUT.001",
               {"From:   me", "To:     Ann Lee <ann@example.com>,", "bo@example.com",
                "CC:     ", "Subj:   Plans", "Text: ", "Caf\x82 at 5?", "From now on, yes."});
  ASSERT_EQ(Export("OUT.BOX", t.Path("out.mbox")).failure, "");
  std::vector<Parsed> mails = ReadMbox(t.Path("out.mbox"));
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].headers.at("To"), "Ann Lee <ann@example.com>, bo@example.com");
  EXPECT_EQ(mails[0].headers.at("Subject"), "Plans");
  // It had no Date: the "From " line carries the file's time instead.
  EXPECT_FALSE(mails[0].headers.contains("Date"));
  const std::string raw = t.ReadBytes("out.mbox");
  const std::string fromLine = raw.substr(0, raw.find('\n'));
  EXPECT_TRUE(fromLine.starts_with("From me ") && fromLine.size() == 32) << fromLine;
  EXPECT_EQ(Unquoted(mails[0].text), "Café at 5?\nFrom now on, yes.\n");
}

TEST_F(ArchiveExportTest, AMailKeptWholeIsWrittenAsItCame) {
  const std::string broken = fx::WithCrLf(fx::BrokenBoundary());
  t.WriteBytes("broken.eml", broken);
  ASSERT_EQ(Import("broken.eml", "ARCHIVE.BOX").counts.imported, 1);
  ASSERT_EQ(Export("ARCHIVE.BOX", t.Path("out.mbox")).failure, "");
  const std::string raw = t.ReadBytes("out.mbox");
  const size_t firstLine = raw.find('\n') + 1;
  EXPECT_EQ(raw.substr(firstLine), broken + "\n") << raw;
  EXPECT_TRUE(raw.starts_with("From broken@example.com ")) << raw;
}

TEST_F(ArchiveExportTest, AFileThatIsThereIsNeverReplaced) {
  ASSERT_EQ(Import("old.mbox", "ARCHIVE.BOX").counts.imported, 3);
  t.WriteBytes("out.mbox", "mine");
  ExportReport report = Export("ARCHIVE.BOX", t.Path("out.mbox"));
  EXPECT_NE(report.failure.find("is there already"), std::string::npos) << report.failure;
  EXPECT_EQ(t.ReadBytes("out.mbox"), "mine");
  fs::create_symlink(t.Path("elsewhere.mbox"), t.Path("link.mbox"));
  EXPECT_NE(Export("ARCHIVE.BOX", t.Path("link.mbox")).failure, "");
  EXPECT_FALSE(t.Exists("elsewhere.mbox"));
}

// Runs body in a child with a mount namespace of its own, after mount() made the fault at
// `place`; what it returns comes back through a pipe. "no mounts: why" when there is none.
std::string InMountNamespace(const fs::path& place, const std::function<std::string()>& mount,
                             const std::function<std::string()>& body) {
  const testing_support::ChildOutput child = testing_support::RunInChild([&]() -> std::string {
    if (std::string why = testing_support::EnterPrivateMounts(place); !why.empty())
      return "no mounts: " + why;
    if (std::string why = mount(); !why.empty()) return why;
    return body();
  });
  return child.Finished() ? child.text : "the child did not end normally";
}

TEST_F(ArchiveExportTest, AReadOnlyOrFullDirectoryKeepsNothingHalfWritten) {
  ASSERT_EQ(Import("old.mbox", "ARCHIVE.BOX").counts.imported, 3);
  const fs::path target = t.Path("target");
  fs::create_directories(target);
  auto exportAndList = [&] {
    ExportReport report = Export("ARCHIVE.BOX", target / "out.mbox");
    std::string text = "failure=" + report.failure + "\nfiles:";
    for (const auto& entry : fs::directory_iterator(target))
      text += " " + entry.path().filename().string();
    return text;
  };
  if (geteuid() != 0) {
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string text = exportAndList();
    fs::permissions(target, fs::perms::owner_all);
    EXPECT_NE(text.find("cannot be written"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("files:")) << text;
    return;
  }
  const std::string readOnly = InMountNamespace(
      target,
      [&]() -> std::string {
        if (::mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0)
          return std::string("bind: ") + strerror(errno);
        return "";
      },
      exportAndList);
  if (readOnly.starts_with("no mounts: ")) GTEST_SKIP() << readOnly;
  EXPECT_NE(readOnly.find("failure=" + (target / "out.mbox").string() + " cannot be written"),
            std::string::npos)
      << readOnly;
  EXPECT_TRUE(readOnly.ends_with("files:")) << readOnly;

  const std::string full = InMountNamespace(
      target,
      [&]() -> std::string {
        return ::mount("tmpfs", target.c_str(), "tmpfs", 0, "size=8k,mode=0755") == 0
                   ? ""
                   : std::string("tmpfs: ") + strerror(errno);
      },
      exportAndList);
  EXPECT_NE(full.find("the disk is full"), std::string::npos) << full;
  EXPECT_TRUE(full.ends_with("files:")) << full;
}

}  // namespace
}  // namespace wpost
