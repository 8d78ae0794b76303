// The screens of the suite as a terminal shows them, and the keys that lead from one to the
// next. Every wait throws std::runtime_error with the harness's message (and the screen)
// when the screen does not come.
#pragma once

#include <string_view>

#include "e2e/harness.h"

namespace bench {

void Must(const testing::AssertionResult& result);
bool TextAt(const e2e::Terminal& t, int row, int col, std::string_view text);

// Each true once the whole screen is drawn: the programs show a screen in one piece.
bool TitleDrawn(const e2e::Terminal& t);
bool MainMenuDrawn(const e2e::Terminal& t);
bool BoxMenuDrawn(const e2e::Terminal& t);  // the floor program draws the same screen
bool BoxActionMenuDrawn(const e2e::Terminal& t);
bool ReaderDrawn(const e2e::Terminal& t);
bool DiskSwapPromptDrawn(const e2e::Terminal& t);

// From the title screen: the password, the version screen (cut short) and the main menu.
void SignOn(e2e::Terminal& t);
// From the main menu: F5 and the filing program's box menu.
void OpenFilingProgram(e2e::Terminal& t);
// From the box menu: the box of a function key (F2 IN.BOX, F4 SENT.BOX), its first message
// in the reader.
void ReadFirstMessage(e2e::Terminal& t, int boxKey);
// From the box action menu: the normal scan, its first page, and F10 back.
void ScanAndLeave(e2e::Terminal& t);
// From the main menu: an automatic session later today, and the unattended wait.
void ScheduleConnection(e2e::Terminal& t);
// From the main menu: an automatic receive now, on a drive whose incoming Maildir is missing,
// to the session's wait for a key after its problems (the main menu follows in 30 seconds).
void ReceiveWithAProblem(e2e::Terminal& t);
// From the main menu: F8 with the utility program missing, and its disk-swap prompt.
void AskForUtilityDisk(e2e::Terminal& t);

}  // namespace bench
