// F7 and F8 of the disk utilities: an mbox file, a Maildir or one mail brought into a box, and
// a box written out as an mbox file. The work is wpost's (`wpost import` and `wpost export`),
// run as a child whose progress lines move a bar on the screen; its summary is shown at the end.
#include <cstdlib>
#include <cstring>
#include <regex>

#include "host/process/child_lines.h"
#include "host/process/environment.h"
#include "host/process/process.h"
#include "host/process/programs.h"
#include "kit/form_frame.h"
#include "kit/screen.h"
#include "outside/common/entry_screen.h"
#include "outside/common/notice.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

// The path field takes columns 6 to 75, inside the frame that DrawScreen puts at 4 to 77.
constexpr int kPathRow = 9, kBoxRow = 12, kFieldCol = 6, kPathWidth = 70, kBoxWidth = 8;
constexpr int kBarRow = 20, kBarCol = 6, kBarWidth = 60;

// What differs between the two directions. The verb is passed to wpost as its first argument and
// also decides the order of the arguments after it.
struct Direction {
  const char* title;
  const char* heading;
  const char* verb;  // wpost's mode
  const char* pathPrompt;
  const char* boxPrompt;
};

constexpr Direction kImport{"IMPORT MAIL INTO A BOX", " IMPORT ", "import",
                            "The mbox file, Maildir or mail file to bring in:",
                            "Into the box (IN, ARCHIVE, ...; made when missing):"};
constexpr Direction kExport{"EXPORT A BOX AS AN MBOX FILE", " EXPORT ", "export",
                            "The new mbox file (an existing file is never replaced):",
                            "The box to write out (IN, OUT, SENT, ARCHIVE, ...):"};

void DrawScreen(host::Host& host, const Direction& d) {
  outside::DrawEntryFrame(host, {.title = d.title,
                                 .titleCol = 25,
                                 .left = 4,
                                 .top = 7,
                                 .right = 77,
                                 .bottom = 14,
                                 .heading = d.heading});
  kit::PrintAt(host, kPathRow - 1, kFieldCol, d.pathPrompt, kit::BrightWhite, kit::Black);
  kit::PaintField(host, kPathRow, kFieldCol, kPathWidth);
  kit::PrintAt(host, kBoxRow - 1, kFieldCol, d.boxPrompt, kit::BrightWhite, kit::Black);
  kit::PaintField(host, kBoxRow, kFieldCol, kBoxWidth);
  kit::PrintAt(host, 25, 1, kit::KeyLine("[ENTER] NEXT / START", "[F10] EXIT/CANCEL"),
               kit::BrightWhite, kit::Black);
}

// The bar: filled cells for what is done, shaded ones for the rest, and the words.
void DrawProgress(host::Host& host, int percent, const std::string& detail) {
  // Whole-number division rounds down: 33 percent of 60 cells gives 19 filled and 41 shaded. The
  // percentage must lie between 0 and 100, or one of the two counts turns negative before its cast
  // to an unsigned size.
  const int filled = kBarWidth * percent / 100;
  // The two blanks after the percent sign wipe what a wider figure left, as when 5% follows 100%.
  kit::PrintAt(host, kBarRow, kBarCol,
               std::string(static_cast<size_t>(filled), '\xDB') +
                   std::string(static_cast<size_t>(kBarWidth - filled), '\xB0') + " " +
                   std::to_string(percent) + "%  ",
               kit::LightCyan, kit::Black);
  // Cut to 70 characters and filled up to 70, the words cover the whole of the earlier detail, and
  // the count of blanks cannot fall below zero.
  std::string words = detail.substr(0, 70);
  kit::PrintAt(host, kBarRow + 1, kBarCol, words + std::string(70 - words.size(), ' '),
               kit::BrightWhite, kit::Black);
  // No key is awaited while the child runs, so each step is put on the screen here.
  host.screen.Present(host.display);
}

// Runs wpost in the mode; the lines that are no progress make the report.
std::vector<std::string> RunWpost(host::Host& host, const std::vector<std::string>& args,
                                  bool& done) {
  host::ChildOptions options;
  options.path = host.settings.programsDir + "/" + host::HostProgramName("WPOST");
  options.argv = {"wpost"};
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  // The child gets no input from the terminal, so it cannot take keys meant for the suite.
  options.input = host::ChildStream::Null;
  options.output = host::ChildStream::Pipe;
  // Errors go into the same pipe as the output, so they are read by the loop below and reach the
  // report too.
  options.errors = host::ChildStream::Output;
  options.ownProcessGroup = true;
  host::Child child;
  if (int err = child.Start(options); err != 0) {
    done = false;
    return {"wpost cannot be started (" + options.path + "): " + std::strerror(err) + "."};
  }
  // A line such as "box: 40% (12 of 30)" gives 40 for the bar and "12 of 30" for the words under
  // it. The expression must match the whole line; a line of another form goes into the report.
  // Being static, it is built once.
  static const std::regex progress(R"(^.*: (\d+)% \((.*)\)$)");
  std::vector<std::string> report;
  host::ChildLines lines(child.OutputPipe());
  std::string line;
  std::smatch match;
  // The pipe is read to its end before Wait; waiting first could hang, with the child blocked on a
  // full pipe that nobody empties.
  while (lines.Next(line)) {
    if (std::regex_match(line, match, progress)) {
      DrawProgress(host, std::stoi(match[1]), match[2]);
    } else {
      // "wirepost: " is ten characters long, so substr(10) leaves the message without its prefix.
      report.push_back(line.starts_with("wirepost: ") ? line.substr(10) : line);
    }
  }
  const host::ChildEnd end = child.Wait();
  // An end that is no normal exit, or a status other than 0, counts as not done; the report is
  // returned either way.
  done = end.exited && end.status == 0;
  return report;
}

// Path and box are the caller's strings and are edited in place, so what was typed is still there
// after the screen ends.
void ArchiveScreen(host::Host& host, const kit::HandoffRecord& record, const Direction& d,
                   std::string& path, std::string& box) {
  DrawScreen(host, d);
  for (;;) {
    // An empty path leaves the screen just as a cancelled entry does, while an empty box below
    // goes round the loop to the path again.
    if (!outside::EditEntry(host, kPathRow, kFieldCol, kPathWidth, path) || path.empty()) return;
    if (!outside::EditEntry(host, kBoxRow, kFieldCol, kBoxWidth, box)) return;
    if (!box.empty()) break;
  }
  // The verb is made a std::string because comparing the two pointers would not compare their
  // characters.
  kit::PrintAt(host, 18, kBarCol, std::string(d.verb) == "import" ? "IMPORTING..." : "EXPORTING...",
               kit::Yellow, kit::Black);
  DrawProgress(host, 0, "");
  // The expanded path goes into a string of its own, so the field keeps what the user typed.
  const std::string hostPath = host::ExpandHome(path);
  std::vector<std::string> args = {d.verb};
  if (std::string(d.verb) == "import") {
    // Source comes before destination: import takes the file and then the box, export the box and
    // then the file. The system path is last for both.
    args.insert(args.end(), {hostPath, box});
  } else {
    args.insert(args.end(), {box, hostPath});
  }
  args.push_back(record.systemPath);
  bool done = false;
  std::vector<std::string> report = RunWpost(host, args, done);
  const bool importing = std::string(d.verb) == "import";
  outside::ShowNotice(host,
                      done ? (importing ? "IMPORT DONE" : "EXPORT DONE")
                           : (importing ? "IMPORT: SEE BELOW" : "EXPORT NOT DONE"),
                      report);
}

}  // namespace

void ImportScreen(host::Host& host, const kit::HandoffRecord& record, std::string& path,
                  std::string& box) {
  ArchiveScreen(host, record, kImport, path, box);
}

void ExportScreen(host::Host& host, const kit::HandoffRecord& record, std::string& path,
                  std::string& box) {
  ArchiveScreen(host, record, kExport, path, box);
}

}  // namespace utility
