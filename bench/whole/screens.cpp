/*
 * Recognises the suite's screens by fixed texts at fixed cells, and walks between them by sending
 * a key and waiting for what it brings up. Must turns a failed wait into an exception, which ends
 * the walk at that step. The caller has to be on a walk's first screen already; only SignOn waits
 * for its own. No state is kept here between calls.
 */
#include "whole/screens.h"

#include <time.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace bench {

using e2e::Terminal;
namespace keys = e2e::keys;

void Must(const testing::AssertionResult& result) {
  if (!result) throw std::runtime_error(result.message());
}

bool TextAt(const Terminal& t, int row, int col, std::string_view text) {
  return t.Text(row, col, static_cast<int>(text.size())) == text;
}

// The label fills columns 20 to 39 of row 11, so the cell at column 41 lies beyond it. Its
// background is checked because a text comparison alone would not show whether the entry field is
// drawn.
bool TitleDrawn(const Terminal& t) {
  return TextAt(t, 8, 30, "P C   W I R E P O S T") && TextAt(t, 11, 20, "Enter your Password:") &&
         t.Cell(11, 41).PcBg() == 7 && TextAt(t, 25, 16, "Copyright");
}

bool MainMenuDrawn(const Terminal& t) {
  return TextAt(t, 2, 35, "PC-WIREPOST") && TextAt(t, 18, 50, "Exit to DOS");
}

bool BoxMenuDrawn(const Terminal& t) {
  return TextAt(t, 5, 12, "Electronic Filing System") && TextAt(t, 13, 23, "OTHER BOXES") &&
         TextAt(t, 16, 48, "Return to Main Menu");
}

bool BoxActionMenuDrawn(const Terminal& t) {
  return TextAt(t, 5, 12, "CURRENT BOX:") && TextAt(t, 16, 48, "Return Previous Menu");
}

bool ReaderDrawn(const Terminal& t) {
  return TextAt(t, 25, 1, "F1 = Action Commands") && TextAt(t, 25, 35, "READING");
}

bool DiskSwapPromptDrawn(const Terminal& t) {
  return TextAt(t, 8, 29, "REPLACE THE PROGRAM DISK") && TextAt(t, 13, 28, "PRESS SPACE BAR");
}

void SignOn(Terminal& t) {
  Must(t.WaitUntil([&] { return TitleDrawn(t); }, "the title screen"));
  t.Send("secret\r");
  Must(t.WaitForTextAtCell(20, 30, "V E R S I O N    1.1"));
  t.Send(" ");
  Must(t.WaitUntil([&] { return MainMenuDrawn(t); }, "the main menu"));
}

void OpenFilingProgram(Terminal& t) {
  t.Send(keys::F(5));
  Must(t.WaitUntil([&] { return BoxMenuDrawn(t); }, "the box menu"));
}

void ReadFirstMessage(Terminal& t, int boxKey) {
  t.Send(keys::F(boxKey));
  // This wait must come before the next key: F2 picks IN.BOX on the box menu but asks for a
  // message number on the action menu.
  Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
  t.Send(keys::F(2));
  Must(t.WaitForTextAtCell(25, 1, "Enter starting message number:"));
  t.Send(keys::kEnter);
  Must(t.WaitUntil([&] { return ReaderDrawn(t); }, "the reader"));
}

void ScanAndLeave(Terminal& t) {
  t.Send(keys::F(3));
  Must(t.WaitForText("1 = NORMAL SCAN"));
  t.Send("1");
  Must(t.WaitForTextAtCell(25, 1, "More..."));
  t.Send(keys::F(10));
  Must(t.WaitUntil([&] { return BoxActionMenuDrawn(t); }, "the box action menu"));
}

void ScheduleConnection(Terminal& t) {
  t.Send(keys::F(2));
  Must(t.WaitForText("Auto Send"));
  t.Send(keys::F(3));
  Must(t.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  t.Send(keys::F(9));
  Must(t.WaitForText("Enter Time to Start Transmission:"));
  // Two hours from now: a time that differs from the one offered and does not come soon.
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char later[8];
  // Local time, with the hour kept within 0 to 23: at 14:05 this gives "16:05", five characters
  // and the terminator.
  std::snprintf(later, sizeof later, "%02d:%02d", (local.tm_hour + 2) % 24, local.tm_min);
  t.Send(keys::kDel);
  t.Send(std::string(later) + keys::kEnter);
  Must(t.WaitForText("Enter Date to Start Transmission:"));
  t.Send(keys::kEnter);
  Must(t.WaitForTextAtCell(11, 16, " THIS MACHINE IS IN THE UNATTENDED TRANSMISSION MODE"));
}

void ReceiveWithAProblem(Terminal& t) {
  t.Send(keys::F(2));
  Must(t.WaitForText("Auto Receive"));
  t.Send(keys::F(4));
  Must(t.WaitForText("ESTABLISH CONNECTION NOW OR LATER"));
  t.Send(keys::F(2));
  // The session has to run to its end before this text shows, so the wait gets a limit of 60
  // seconds of its own.
  Must(t.WaitForText("Session complete with problems. Press a key for the main menu",
                     e2e::Ms(60000)));
}

// Needs a terminal started with SuiteOnly as its program directory; where the utility program is
// found, the prompt has no reason to come.
void AskForUtilityDisk(Terminal& t) {
  t.Send(keys::F(8));
  Must(t.WaitUntil([&] { return DiskSwapPromptDrawn(t); }, "the disk-swap prompt"));
}

}  // namespace bench
