// A whole host in memory for screen tests: a temporary drive C:, a fake clock, a key script,
// a screen that counts beeps, and a Programs that records every start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "kit/screen.h"
#include "support/scratch_dir.h"
#include "support/screen_text.h"

namespace testing_support {

namespace fs = std::filesystem;

class TestHost {
 public:
  // Makes an empty temporary directory as the root of drive C: and as the current directory
  // (COMMON.PAR lives there). The working directory is restored by the destructor.
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;

  // Host path of a path below drive C:'s root ("MAIL/IN.BOX/MSG1").
  fs::path Path(const std::string& relative) const { return root / relative; }
  // Writes lines with CR LF after each; creates the parent directories.
  void WriteLines(const std::string& relative, const std::vector<std::string>& lines);
  void WriteBytes(const std::string& relative, const std::string& bytes);
  std::string ReadBytes(const std::string& relative) const;
  // The lines of a file, split at CR LF (a last line without an ending is kept).
  std::vector<std::string> ReadLines(const std::string& relative) const;
  bool Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

  // The glyphs (UTF-8) the display shows from (row, col), length cells; of a whole row.
  std::string Text(int row, int col, int length) const {
    return Glyphs(display.Text(row, col, length));
  }
  std::string Row(int row) const { return Glyphs(display.RowText(row)); }
  // Whether the display shows `glyphs` (UTF-8, "║ F1 │ Help") from (row, col); the message
  // gives what it shows there and the whole screen.
  ::testing::AssertionResult Shows(int row, int col, std::string_view glyphs) const;
  const host::Cell& CellAt(int row, int col) const { return display.At(row, col); }
  // Every row of the screen as glyphs, for a failure message.
  std::string Dump() const;

  ScratchDir scratch{"wirepost-test"};
  fs::path root = scratch.Path();
  fs::path oldCwd;
  host::Settings settings;
  host::Display display;
  host::MemoryScreen screen;
  host::FakeClock clock;
  host::ScriptKeyboard keys{clock};
  host::RecordingPrograms programs;
  std::unique_ptr<host::DosFs> dosfs;
  std::unique_ptr<host::Host> host;
};

// Asserts the cell colours of a run of cells.
::testing::AssertionResult ColoursAre(const host::Display& d, int row, int col, int length,
                                      host::Ink fg, host::Colour bg);

}  // namespace testing_support
