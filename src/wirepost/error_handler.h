// The main program's error trap: every failing operation is named by its location, and the
// trap chooses by location and code what to show and where to carry on.
#pragma once

#include "kit/screen_loop.h"
#include "wirepost/wirepost_state.h"

namespace wirepost {

// The operations the trap knows, numbered as the unexpected-error box shows them.
enum class Location {
  Unknown = 0,
  ReadHandoffFile = 100,  // start-up; never reported
  OpenParameterFile = 110,
  WriteHandoffFile = 200,
  StartWpost = 210,
  ChainCompose = 300,
  ChainBoxer = 310,
  ChainEditor = 320,
  ChainLauncher = 330,  // UTILITY, OTHER, CONFIG
  ShellCommand = 340,
  RestartWirepost = 350,
  ShowHelp = 400,
  OpenActivityLogToShow = 500,
  OpenActivityLogToPrint = 510,
  CreateActivityLog = 520,
  CreateStatusLogToShow = 530,
  OpenStatusLogToShow = 540,
  CreateStatusLogToPrint = 550,
  OpenStatusLogToPrint = 560,
  ReadLog = 570,
  OpenPrinter = 600,
  WritePrinter = 610,
  PurgeLog = 620,
};

using Failure = kit::Failure<Location>;
using kit::AtLocation;

// Handles a failure and returns the screen to carry on with, or ends the program. Failures
// whose outcome is "go on with the next step" (COMMON.PAR at start-up, a missing program
// file) are handled at their call sites and never reach here.
Screen ErrorHandler(WirepostState& state, int code, Location location);

}  // namespace wirepost
