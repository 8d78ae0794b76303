/*
 * Turns numeric error codes into words and shows them on a cleared screen. ErrorMessage looks a
 * code up in the table of the given program and returns nothing when there is no entry; the boxed
 * report of UnexpectedErrorBox is meant for that case. FailureWords has its own table, the same
 * for all programs, and gives some text for any code. The tables are static maps, built on first
 * use and not changed afterwards.
 */
#include "kit/errors.h"

#include <map>

#include "kit/screen.h"

namespace kit {

namespace {

const std::map<int, std::string>& BoxerMessages() {
  static const std::map<int, std::string> table = {
      {24, "  PRINTER ERROR   "},
      {25, "  PRINTER ERROR   "},
      {27, "  PRINTER OUT OF PAPER "},
      {52, "  BAD FILE NAME  "},
      {53, "  FILE NOT FOUND  "},
      {54, "  BAD FILE NAME  "},
      {58, "  FILE ALREADY EXISTS  "},
      {61, "  DISK FULL  "},
      {63, "  BAD FILE NAME  "},
      {64, "  BAD FILE NAME  "},
      {67, "  TOO MANY FILES  "},
      {68, "  PRINTER PORT NOT INSTALLED  "},
      {70, "  DISK WRITE PROTECTED  "},
      {71, "  DISK NOT READY  "},
      {72, "  DISK PROBLEM  "},
      {73, "  BAD FILE NAME  "},
      {75, "  PATH / FILE ACCESS ERROR  "},
      {76, "  PATH NOT FOUND  "},
  };
  return table;
}

// Kept apart from the Boxer table because the same code can read differently: 67 is "TOO MANY
// FILES" there and a missing directory here. Codes 55, 57 and 74 have an entry only here.
const std::map<int, std::string>& WirepostMessages() {
  static const std::map<int, std::string> table = {
      {24, "DEVICE TIMEOUT"},
      {25, "DEVICE FAULT"},
      {27, "OUT OF PAPER"},
      {52, "BAD FILE NUMBER"},
      {53, "FILE NOT FOUND"},
      {54, "BAD FILE MODE"},
      {55, "FILE ALREADY OPEN"},
      {57, "DEVICE I/O ERROR"},
      {58, "FILE ALREADY EXISTS"},
      {61, "DISK FULL"},
      {63, "BAD RECORD NUMBER"},
      {64, "BAD FILE NAME"},
      {67, "SUB-DIRICTORY NOT FOUND"},
      {68, "DEVICE UNAVAILABLE"},
      {70, "DISK WRITE ERROR"},
      {71, "DISK NOT READY"},
      {72, "DISK PROBLEM"},
      {73, "ADVANCED FEATURE"},
      {74, "RENAME ACCROSS DISKS"},
      {75, "PATH / FILE ACCESS ERROR"},
      {76, "PATH NOT FOUND"},
  };
  return table;
}

}  // namespace

std::string FailureWords(int code) {
  static const std::map<int, std::string> words = {
      {53, "it is not there"},         {58, "a file of that name is there already"},
      {61, "the disk is full"},        {64, "the name is not a file name"},
      {67, "too many files are open"}, {70, "permission denied"},
      {71, "the drive is not ready"},  {72, "the disk has a problem"},
      {75, "it cannot be reached"},    {76, "the directory is not there"},
  };
  auto found = words.find(code);
  // A code outside the table still yields a phrase: 5 gives "error 5".
  return found != words.end() ? found->second : "error " + std::to_string(code);
}

std::optional<std::string> ErrorMessage(Program program, int code) {
  // Quill has no table, so its codes all come back as nothing. This test must precede the choice
  // below, which would hand it the Wirepost messages.
  if (program == Program::Quill) return std::nullopt;
  const auto& table = program == Program::Boxer ? BoxerMessages() : WirepostMessages();
  auto it = table.find(code);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

void OneLineMessageScreen(host::Host& host, const std::string& message) {
  // Clearing comes first, as it would wipe the message if it followed the printing.
  host.display.Clear();
  PrintWrapped(host, 1, 1, message, Black, White);
  host.display.SetColour(BrightWhite, Black);
}

void UnexpectedErrorBox(host::Host& host, Program program, int code, int location) {
  auto& d = host.display;
  d.SetColour(BrightWhite, Black);
  d.Clear();
  const std::string side = "\xBA";
  const std::string empty = side + std::string(44, ' ') + side;
  PrintAt(host, 6, 19, "\xC9" + DoubleRule(44) + "\xBB", BrightWhite, Black);
  PrintAt(host, 7, 19, empty, BrightWhite, Black);
  PrintAt(host, 8, 19, side + "      An Unexpected Error has Occured.      " + side, BrightWhite,
          Black);
  PrintAt(host, 9, 19, empty, BrightWhite, Black);
  // The gaps after the equals signs are columns 36-44 and 57-63; the two numbers are printed into
  // them further down.
  PrintAt(host, 10, 19, side + "    Error Line =         Error Code =       " + side, BrightWhite,
          Black);
  PrintAt(host, 11, 19, empty, BrightWhite, Black);
  PrintAt(host, 12, 19, "\xC8" + DoubleRule(44) + "\xBC", BrightWhite, Black);
  // The leading blank puts the digits at column 38, with room for seven before the next label. The
  // code's digits start at column 59, with room for five before the border in column 64.
  PrintAt(host, 10, 37, " " + std::to_string(location), Yellow, Black);
  PrintAt(host, 10, 58, " " + std::to_string(code), Yellow, Black);
  PrintAt(host, 14, 28, "PRESS ", BrightWhite, Black);
  PrintColoured(host, "SPACE BAR", Black, White);
  PrintColoured(host, " TO CONTINUE.", BrightWhite, Black);
  if (program == Program::Boxer) {
    // Boxer goes on with Space alone and ignores other keys without a beep; the others take
    // whatever WaitForKey returns.
    while (host.ReadKey() != " ") {
    }
  } else {
    WaitForKey(host);
  }
  // Row 15 is just below the prompt, so output that goes on from the cursor does not overwrite the
  // box.
  d.Locate(15, 1);
}

}  // namespace kit
