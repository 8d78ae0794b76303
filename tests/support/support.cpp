/*
 * Sets up a host on a scratch drive and lets tests put files there and check what comes back.
 * Files go through the standard library rather than DosFs, so bytes can be prepared or checked
 * independently of that layer. Screen checks compare PC characters and turn to UTF-8 just for
 * their messages.
 */
#include "support/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

// The settings are filled before DosFs is built from them, and DosFs exists before Host is given
// it.
TestHost::TestHost() {
  oldCwd = fs::current_path();
  fs::current_path(root);
  settings.drives['C'] = root.string();
  settings.defaultDriveRoot = (root / "default-drive").string();
  settings.programsDir = (root / "programs").string();
  settings.animationMs = 0;
  settings.viewDirectory = (root / "view").string();
  dosfs = std::make_unique<host::DosFs>(settings);
  host = std::make_unique<host::Host>(
      host::Host{display, screen, keys, clock, *dosfs, programs, settings});
}

// This body runs before the members are destroyed, so the process leaves the scratch directory
// before scratch goes. The error_code overload keeps a failed change from throwing out of the
// destructor.
TestHost::~TestHost() {
  std::error_code ec;
  fs::current_path(oldCwd, ec);
}

void TestHost::WriteLines(const std::string& relative, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  WriteBytes(relative, bytes);
}

void TestHost::WriteBytes(const std::string& relative, const std::string& bytes) {
  fs::path p = Path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened gives an empty string, as an empty file does.
std::string TestHost::ReadBytes(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TestHost::ReadLines(const std::string& relative) const {
  std::string bytes = ReadBytes(relative);
  std::vector<std::string> lines;
  size_t start = 0;
  // The bytes a CR LF CR LF b give three lines, the middle one empty; a final CR LF adds no empty
  // line.
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string TestHost::Dump() const {
  std::string out;
  for (int r = 1; r <= host::kRows; ++r) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d|", r);
    out += num + Row(r) + "|\n";
  }
  return out;
}

::testing::AssertionResult TestHost::Shows(int row, int col, std::string_view glyphs) const {
  const std::string expected = PcText(glyphs);
  // PcText makes one byte of each glyph, so the size counts cells: "║ F1" is 6 bytes of UTF-8 but
  // 4 cells.
  std::string shown = display.Text(row, col, static_cast<int>(expected.size()));
  if (shown == expected)
    return ::testing::AssertionSuccess()
           << "row " << row << " from column " << col << " shows \"" << Glyphs(shown) << "\"";
  return ::testing::AssertionFailure()
         << "row " << row << " from column " << col << " shows \"" << Glyphs(shown) << "\", not \""
         << Glyphs(expected) << "\"; the screen:\n"
         << Dump();
}

::testing::AssertionResult ColoursAre(const host::Display& d, int row, int col, int length,
                                      host::Ink fg, host::Colour bg) {
  for (int c = col; c < col + length; ++c) {
    const host::Cell& cell = d.At(row, c);
    // Blink is part of the ink compared, so a cell with the right colours but the wrong blink
    // fails.
    const host::Ink cellFg(cell.fg, cell.blink);
    if (cellFg != fg || cell.bg != bg)
      return ::testing::AssertionFailure()
             << "cell (" << row << "," << c << ") is " << ::testing::PrintToString(cellFg) << " on "
             << ::testing::PrintToString(cell.bg) << ", expected " << ::testing::PrintToString(fg)
             << " on " << ::testing::PrintToString(bg);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
