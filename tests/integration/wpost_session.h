// wpost as the suite runs it, in this process: drives with DataPath L:\MAIL, its boxes and a
// WPOST.PAR naming the test's servers, COMMON.PAR written as the main program writes it, and
// the whole session run until it starts the main program again.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "support/support.h"

namespace integration {

struct ServerLines {
  std::string outgoingUrl;  // line 8
  std::string incomingUrl;  // line 9
  std::string login;        // line 10
  std::string caFile;       // line 11
  bool pop3Delete = false;  // line 14
};

struct SessionEnd {
  std::string screen;     // every row of the last screen
  std::string results;    // its result lines, joined again into the sentences they were
  std::string started;    // the program started at the end ("WIREPOST")
  std::string commonPar;  // COMMON.PAR as wpost left it for the main program
};

// A password such as CONFIG stores (capitals), new for every test.
std::string NewPassword();

class SuiteDrives {
 public:
  SuiteDrives();

  // The host folder of a drive's DataPath ("MAIL" under its root). Drive C: is the test host's;
  // others are made under it on first use.
  std::string MailFolder(char drive);
  // WPOST.PAR for the user ALICE, own address "Alice <alice@example.test>", the password
  // stored as the sign-on decodes it.
  void WriteParameters(char drive, const ServerLines& lines, const std::string& password);
  // A message in OUT.BOX as the compose filing writes it (CP437 text).
  void Compose(char drive, const std::string& name, const std::string& to,
               const std::string& subject, const std::vector<std::string>& text);

  // COMMON.PAR in the current directory (the test host's root), as the main program writes it
  // before it starts wpost for a session on that drive.
  void WriteCommonPar(char drive, const std::string& entryAction);
  // Runs a session ("AUTO1", "AUTO2", "AUTO3"; "ON" plays `keys`), each network step with the
  // time-out given. `keyboard`, when given, is the session's keyboard instead of the script.
  SessionEnd Run(char drive, const std::string& entryAction, int timeoutSeconds = 20,
                 const std::vector<std::string>& keys = {}, host::Keyboard* keyboard = nullptr);

  // Files of a box (names), and their lines.
  std::vector<std::string> Box(char drive, const std::string& box);
  std::vector<std::string> Lines(char drive, const std::string& relative);
  std::vector<std::string> StatusLog(char drive) { return Lines(drive, "STATUS.LOG"); }
  std::vector<std::string> ActivityLog(char drive) { return Lines(drive, "WPOST.LOG"); }

  testing_support::TestHost t;
};

// Whether `needle` is in `haystack`, without printing either (for the password).
bool Holds(const std::string& haystack, const std::string& needle);

}  // namespace integration
