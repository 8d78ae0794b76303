// The filing program's error trap: every failing operation is named by its location, and the
// trap chooses by location and code what to show and where to carry on.
#pragma once

#include "boxer/boxer_state.h"
#include "kit/screen_loop.h"

namespace boxer {

// The operations the trap knows, numbered as the unexpected-error box shows them.
enum class Location {
  Unknown = 0,
  OpenParameterFile = 100,   // start-up
  WriteParameterFile = 110,  // AdvanceOutCounter / AllocateOutName rewrite
  OpenOutCandidate = 120,    // AllocateOutName
  CreateBox = 200,
  PurgeBoxFiles = 210,
  RemoveBoxDirectory = 220,
  DirectorySearch = 300,
  OpenScanMessage = 400,  // a message opened to build the normal scan
  PrintScanTable = 410,   // preface, heading, rows, closing form feed
  OpenPrinter = 500,
  PrintMessageHeading = 510,
  PrintMessageLines = 520,  // lines and closing form feed
  OpenMessageToPrint = 530,
  OpenMessageToRead = 600,
  ReadMessageLine = 610,
  ForwardOpenOutgoing = 700,
  ForwardOpenSource = 710,
  ForwardCopy = 720,
  ForwardWriteEnvelope = 730,
  ForwardStartEditor = 740,
  AnswerOpenSource = 800,
  AnswerCreateFile = 810,
  AnswerStartEditor = 820,
  FileMessageRename = 900,
  PurgeMessage = 910,
  ModifyStartEditor = 1000,
  ComposeFiling = 1010,
  ShowHelp = 1100,
  ReturnToMain = 1200,
};

using Failure = kit::Failure<Location>;
using kit::AtLocation;

// Handles a failure and returns the screen to carry on with. Failures whose outcome is
// "resume with the next statement" (a taken name while filing, the purge's deletion of the
// box's files) are handled at their call sites and never reach here.
Screen ErrorHandler(BoxerState& state, int code, Location location);

}  // namespace boxer
