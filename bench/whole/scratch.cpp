/*
 * Writes to disk what the benchmarked programs read, and describes how to start each program on
 * it. The constructor builds the main scratch drive, the plain-text copies and the directory of
 * program links; the extra drives are built when first asked for and remembered by their path. The
 * functions that return e2e::Options start nothing: they fill in arguments, environment and
 * working directory for a terminal to use. Quill also writes into the directory it is given, which
 * must exist already.
 */
#include "whole/scratch.h"

#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace bench {
namespace {

void WriteLines(const fs::path& path, const std::vector<std::string>& lines,
                const char* end = "\r\n") {
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : lines) out << line << end;
}

// The shift depends on the password's length as well as on the offset: each byte of a
// six-character password moves up by 6 + 64 = 70. Wirepost passes the same offset to the program,
// so the two must agree.
std::string Scrambled(const std::string& password) {
  std::string out;
  for (char c : password)
    out += static_cast<char>(c + static_cast<int>(password.size()) + kPasswordOffset);
  return out;
}

std::vector<std::string> Envelope(int n) {
  return {"From:   sender number " + std::to_string(n), "To:     me",
          "Subj:   subject of message " + std::to_string(n), "Text: "};
}

// Also as plain text when `text` is given.
void WriteMessage(const fs::path& path, int n, int textLines, const fs::path& text = {}) {
  // `textLines` leaves out the four envelope lines, so 40 lines of text make a file of 44; the
  // plain copy has the envelope too.
  std::vector<std::string> lines = Envelope(n);
  for (int i = 0; i < textLines; ++i) lines.push_back(TextLine(i));
  WriteLines(path, lines);
  if (!text.empty()) WriteLines(text, lines, "\n");
}

// About `bytes` of message, written in large pieces, and the same lines as plain text;
// returns its lines of text.
int WriteBigMessage(const fs::path& path, const fs::path& text, long long bytes) {
  std::ofstream out(path, std::ios::binary), plain(text, std::ios::binary);
  std::string chunk, plainChunk;
  for (const auto& line : Envelope(1)) {
    chunk += line + "\r\n";
    plainChunk += line + "\n";
  }
  // Counts only what has been flushed, CRLF included, so the loop can end only just after a flush.
  // Lines take at most 77 bytes, so a piece is 1,048,576 to 1,048,652 bytes, and 50 MB takes 50
  // pieces.
  long long written = 0;
  int lines = 0;
  while (written < bytes) {
    const std::string line = TextLine(lines++);
    chunk += line + "\r\n";
    plainChunk += line + "\n";
    if (chunk.size() >= (1 << 20)) {
      out << chunk;
      plain << plainChunk;
      written += static_cast<long long>(chunk.size());
      chunk.clear();
      plainChunk.clear();
    }
  }
  out << chunk;
  plain << plainChunk;
  return lines;
}

// WPOST.PAR at the root of a drive, with the incoming Maildir of line 5, and its three boxes.
void MakeDrive(const fs::path& drive, const std::string& incomingMaildir = "") {
  for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
    fs::create_directories(drive / "MAIL" / box);
  std::vector<std::string> params(46);
  params[0] = "C";
  params[1] = "MAIL";
  params[2] = "1";
  params[4] = incomingMaildir;
  params[11] = "JSMITH";
  params[12] = Scrambled("SECRET");
  WriteLines(drive / "WPOST.PAR", params);
}

}  // namespace

std::string TextLine(int i) {
  // Words picked by a simple mixing of the line number, so that neighbouring lines share
  // little and the lines run from about 20 to 75 characters, like prose.
  static const char* const kWords[] = {
      "the",     "message", "of",    "yesterday", "arrived", "late",    "and",   "we",
      "shall",   "answer",  "it",    "tomorrow",  "before",  "noon",    "with",  "figures",
      "for",     "account", "three", "hundred",   "boxes",   "were",    "sent",  "by",
      "freight", "please",  "check", "whether",   "invoice", "matches", "order", "regards"};
  char number[16];
  std::snprintf(number, sizeof number, "%07d", i);
  std::string line = number;
  unsigned state = static_cast<unsigned>(i) * 2654435761u + 12345u;
  const size_t length = 20 + state % 56;
  for (;;) {
    state = state * 1103515245u + 12345u;
    const std::string_view word = kWords[(state >> 16) % 32];
    // The first word that does not fit ends the line, so a line never passes its limit but may
    // fall up to nine characters short.
    if (line.size() + 1 + word.size() > length) break;
    line += ' ';
    line += word;
  }
  return line;
}

Scratch::Scratch() {
  drive_ = root_ / "drive";
  MakeDrive(drive_);
  // Set before the loop below, since WriteMessage skips the plain copy when its path is empty.
  firstText_ = root_ / "first-message.txt";
  bigText_ = root_ / "big-message.txt";
  // Made in order, so that the scan, which lists a box in the order its files were made,
  // shows M001 first.
  for (int n = 1; n <= kInMessages; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d", n);
    WriteMessage(drive_ / "MAIL" / "IN.BOX" / name, n, n == 1 ? kFirstMessageLines : 40,
                 n == 1 ? firstText_ : fs::path());
  }
  bigLines_ = WriteBigMessage(drive_ / "MAIL" / "SENT.BOX" / "BIG", bigText_, kBigMessageBytes);

  suiteOnly_ = root_ / "suite-only";
  fs::create_directories(suiteOnly_);
  for (const char* program : {"wirepost", "boxer", "quill"})
    fs::create_symlink(e2e::Binary(program), suiteOnly_ / program);
}

fs::path Scratch::WorkDir(bool signedOn) {
  fs::path dir = root_ / ("work" + std::to_string(++workDirs_));
  fs::create_directories(dir);
  if (signedOn)
    WriteLines(dir / "COMMON.PAR",
               {"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\"});
  return dir;
}

namespace {

void WriteShortMessages(const fs::path& drive, int messages) {
  for (int n = 1; n <= messages; ++n)
    WriteMessage(drive / "MAIL" / "IN.BOX" / ("M" + std::to_string(n)), n, 2);
}

}  // namespace

const fs::path& Scratch::LargeBoxDrive() {
  // An empty path means not built yet. The member is set last, so if building throws, the next
  // call builds again instead of returning half a drive; the other extra drives work the same way.
  if (largeDrive_.empty()) {
    const fs::path drive = root_ / "large-box-drive";
    MakeDrive(drive);
    WriteShortMessages(drive, kLargeBoxMessages);
    largeDrive_ = drive;
  }
  return largeDrive_;
}

const fs::path& Scratch::FullTableDrive() {
  if (fullDrive_.empty()) {
    const fs::path drive = root_ / "full-table-drive";
    MakeDrive(drive);
    WriteShortMessages(drive, kFullTableMessages);
    fullDrive_ = drive;
  }
  return fullDrive_;
}

const fs::path& Scratch::SecondDrive() {
  if (secondDrive_.empty()) {
    const fs::path drive = root_ / "second-drive";
    MakeDrive(drive);
    for (int n = 1; n <= 40; ++n)
      WriteMessage(drive / "MAIL" / "IN.BOX" / ("M" + std::to_string(n)), n, 40);
    secondDrive_ = drive;
  }
  return secondDrive_;
}

const fs::path& Scratch::ProblemDrive() {
  if (problemDrive_.empty()) {
    const fs::path drive = root_ / "problem-drive";
    // Only the name goes into WPOST.PAR. Creating this directory would take away the problem the
    // drive is there to cause.
    MakeDrive(drive, (root_ / "missing-maildir").string());
    problemDrive_ = drive;
  }
  return problemDrive_;
}

e2e::Options Scratch::Wirepost(const fs::path& cwd, int animationMs, const fs::path& programs,
                               const fs::path& drive) const {
  e2e::Options options;
  options.argv = {e2e::Binary("wirepost"), "C:\\"};
  options.env["WIREPOST_DRIVE_C"] = (drive.empty() ? drive_ : drive).string();
  options.env["WIREPOST_PROGRAMS"] = programs.empty()
                                         ? fs::path(e2e::Binary("wirepost")).parent_path().string()
                                         : programs.string();
  options.env["WIREPOST_PASSWORD_OFFSET"] = std::to_string(kPasswordOffset);
  options.env["WIREPOST_ANIMATION_MS"] = std::to_string(animationMs);
  // Keeps a value from the benchmark's own environment from reaching the program.
  options.unsetEnv = {"WIREPOST_CHAIN"};
  options.cwd = cwd.string();
  return options;
}

e2e::Options Scratch::Quill(const fs::path& cwd) const {
  // Replaces any COMMON.PAR that WorkDir put there; unlike that one, its sixth line names OUT.BOX.
  WriteLines(cwd / "COMMON.PAR",
             {"ON", "C", "C:\\MAIL", "", "", "OUT.BOX", "", "", "", "", "", "1", "C:\\"});
  e2e::Options options = Wirepost(cwd, 0, suiteOnly_);
  options.argv = {e2e::Binary("quill")};
  return options;
}

e2e::Options Scratch::Less(const fs::path& text) const {
  e2e::Options options;
  options.argv = {"less", text.string()};
  // No options, key bindings, history or input filters of the user's.
  options.env["LESS"] = "";
  options.env["LESSHISTFILE"] = "-";
  options.env["HOME"] = root_.string();
  options.unsetEnv = {"LESSOPEN", "LESSCLOSE", "LESSKEY", "LESSKEYIN", "LESSCHARSET"};
  return options;
}

e2e::Options Scratch::Mutt() {
  const fs::path home = root_ / "mutt";
  fs::create_directories(home / "Mail");  // else it asks whether to make its folder
  std::vector<std::string> box = {"From bench@localhost Thu Dec 24 00:00:00 2026",
                                  "From: Sender <sender@localhost>",
                                  "To: you@localhost",
                                  "Subject: the first message",
                                  "Date: Thu, 24 Dec 2026 00:00:00 +0000",
                                  ""};
  std::ifstream text(firstText_);
  for (std::string line; std::getline(text, line);)
    box.push_back(line.starts_with("From ") ? ">" + line : line);
  WriteLines(home / "mbox", box, "\n");
  e2e::Options options;
  options.argv = {"mutt", "-n", "-F", "/dev/null", "-R", "-f", (home / "mbox").string()};
  options.env["HOME"] = home.string();
  options.unsetEnv = {"MAIL", "MAILDIR", "MUTT", "MUTTRC", "EMAIL", "REPLYTO"};
  return options;
}

e2e::Options Scratch::Floor() const {
  e2e::Options options;
  options.argv = {e2e::Binary("bench_floor")};
  return options;
}

e2e::Options Scratch::FloorScan(const fs::path& box) const {
  e2e::Options options;
  options.argv = {e2e::Binary("bench_floor"), "scan", box.string()};
  return options;
}

}  // namespace bench
