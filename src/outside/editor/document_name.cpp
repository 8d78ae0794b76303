/*
 * Asks for a document's name and gives it back only when a document may have it. AskDocumentName
 * draws the screen once, then repeats the entry until DocumentNameProblem finds nothing against
 * the name and no directory has it. DocumentNameProblem looks at the text alone, while the
 * directory test needs the host's files and so stays in the loop. A refusal is shown below the
 * frame and the entry goes on.
 */
#include "outside/editor/document_name.h"

#include <array>

#include "host/files/dos_names.h"
#include "kit/form_frame.h"
#include "kit/screen.h"
#include "outside/common/compose_work.h"
#include "outside/common/entry_screen.h"

namespace editor {

namespace {

constexpr int kFieldRow = 10, kFieldCol = 34, kFieldWidth = 12;
constexpr int kProblemRow = 16;

// Files of the data directory that belong to the suite.
constexpr std::array<const char*, 4> kSystemFiles = {
    "WPOST.LOG", "STATUS.LOG", outside::kEnvelopeWorkFile, outside::kTextWorkFile};

void DrawScreen(host::Host& host, const std::string& dataPath) {
  outside::DrawEntryFrame(host, {.title = "WORD PROCESSOR",
                                 .titleCol = 33,
                                 .left = 16,
                                 .top = 8,
                                 .right = 65,
                                 .bottom = 13,
                                 .heading = " DOCUMENT "});
  kit::PrintAt(host, kFieldRow, 18, "Document name:", kit::BrightWhite, kit::Black);
  kit::PaintField(host, kFieldRow, kFieldCol, kFieldWidth);
  // The words and 38 characters of the path make 46 cells, columns 18 to 63, which stay inside the
  // frame's right edge at 65.
  kit::PrintAt(host, 12, 18, "Kept in " + dataPath.substr(0, 38), kit::LightCyan, kit::Black);
  kit::PrintAt(host, 25, 1, kit::KeyLine("[ENTER] WRITE THE DOCUMENT", "[F10] EXIT/CANCEL"),
               kit::BrightWhite, kit::Black);
}

void ShowProblem(host::Host& host, const std::string& problem) {
  // The whole row is blanked first, so a short message leaves no tail of a longer one before it.
  kit::PrintAt(host, kProblemRow, 1, std::string(80, ' '), kit::BrightWhite, kit::Black);
  kit::PrintAt(host, kProblemRow, 1, problem, kit::Yellow, kit::LightBlue);
  host.Beep();
}

}  // namespace

std::optional<std::string> DocumentNameProblem(const std::string& typed) {
  const std::string name = host::ToUpperAscii(typed);
  if (name.empty()) return "TYPE A NAME FOR THE DOCUMENT, FOR EXAMPLE LETTER.TXT.";
  if (!host::FitsDos83(name) || host::HasWildcards(name))
    return "A DOCUMENT NAME IS 1 TO 8 LETTERS OR DIGITS, A DOT AND 1 TO 3 MORE.";
  if (name.ends_with(".BOX")) return "NAMES ENDING IN .BOX ARE MAIL BOXES.";
  // Both sides are in capitals, so the name is caught however it was typed.
  for (const char* system : kSystemFiles)
    if (name == system) return "THAT NAME BELONGS TO A FILE OF THE SYSTEM.";
  return std::nullopt;
}

std::optional<std::string> AskDocumentName(host::Host& host, const std::string& dataPath) {
  DrawScreen(host, dataPath);
  // Declared outside the loop, so a refused name goes back into the entry to be corrected.
  std::string text;
  for (;;) {
    if (!outside::EditEntry(host, kFieldRow, kFieldCol, kFieldWidth, text)) return std::nullopt;
    const std::string name = host::ToUpperAscii(text);
    if (auto problem = DocumentNameProblem(name)) {
      ShowProblem(host, *problem);
    } else if (host.fs.IsDirectory(dataPath + "\\" + name)) {
      ShowProblem(host, "THAT NAME IS A DIRECTORY.");
    } else {
      return name;
    }
  }
}

}  // namespace editor
