#include "outside/wpost/session/session.h"

#include "host/files/directory_lock.h"
#include "host/files/dos_error.h"
#include "kit/errors.h"
#include "kit/handoff.h"
#include "kit/keys.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "outside/wpost/session/mail_settings.h"
#include "outside/wpost/session/net_settings.h"
#include "outside/wpost/session/session_keys.h"
#include "outside/wpost/session/session_summary.h"
#include "outside/wpost/transport/failure_text.h"
#include "outside/wpost/transport/local_service.h"

namespace wpost {

namespace {

// Builds the screen's description of the two routes; it opens no connection.
ConnectionText Connection(const std::string& dataPath, const MailSettings& mail) {
  ConnectionText text;
  std::string service = dataPath + "\\" + kLocalServiceDir;
  text.outgoing =
      mail.outgoingCommand.empty() ? "the local mail service in " + service : mail.outgoingCommand;
  text.incoming = mail.incomingMaildir.empty()
                      ? "the local mail service, mailbox " + LocalMailboxName(mail.userName)
                      : mail.incomingMaildir;
  // Server addresses come last so that they replace the texts above, as OutgoingSink and
  // IncomingSource also prefer a server. With another order the screen would name a route that is
  // not used.
  if (!mail.net.outgoingUrl.empty())
    text.outgoing = ServerText(mail.net.outgoingUrl, mail.net.login);
  if (!mail.net.incomingUrl.empty())
    text.incoming = ServerText(mail.net.incomingUrl, mail.net.login);
  text.address = mail.ownAddress;
  return text;
}

// Gives the activity log's wording: 3 done of 5 become "SENT 3 OF 5".
std::string Count(const char* what, const StepCount& c) {
  return std::string(what) + " " + std::to_string(c.done) + " OF " + std::to_string(c.total);
}

void Send(Transfer& t, SessionTally& tally) {
  StepCount c = SendOutBox(t);
  t.logs.Activity(Count("SENT", c));
  tally.AddSending(c);
}

void Receive(Transfer& t, SessionTally& tally) {
  StepCount c = ReceiveMail(t);
  t.logs.Activity(Count("RECEIVED", c));
  tally.AddReceiving(c);
}

// The summary of the session so far under the window, and whether anything failed in it.
bool ShowSummary(SessionScreen& screen, const SessionTally& tally) {
  const bool failed = screen.Problems() > 0;
  std::string text = SessionSummary(tally);
  if (failed) text += " What failed is listed above and in the status log (F6 of the main menu).";
  screen.Summary(text, failed);
  return failed;
}

// The caller holds the flag for the whole session, so the failure is shown once even though
// Interactive calls this after each command.
void ReportLogFailure(Transfer& t, bool& reported) {
  if (t.logs.Failed() && !reported) {
    t.progress.Result("The logs WPOST.LOG and STATUS.LOG could not be written.", true);
    reported = true;
  }
}

void Interactive(host::Host& host, Transfer& t, SessionScreen& screen, SessionKeys& keys) {
  bool logReported = false;
  SessionTally tally;
  screen.Prompt("Press F2 to send, F3 to receive, F4 for both, F10 to return to the main menu.");
  for (;;) {
    std::string key = keys.Next();
    if (key.empty()) continue;
    if (SessionKeys::Ends(key)) return;
    bool send = kit::IsFunctionKey(key, 2) || kit::IsFunctionKey(key, 4);
    bool receive = kit::IsFunctionKey(key, 3) || kit::IsFunctionKey(key, 4);
    if (!send && !receive) {
      host.Beep();
      continue;
    }
    screen.Prompt("Working... F10 or Ctrl-C ends the session.");
    if (send) Send(t, tally);
    if (receive && !keys.EndRequested()) Receive(t, tally);
    ReportLogFailure(t, logReported);
    if (keys.EndRequested()) return;
    ShowSummary(screen, tally);
    screen.Prompt("Done. F2 send, F3 receive, F4 both, F10 return to the main menu.");
  }
}

void Automatic(host::Host& host, Transfer& t, SessionScreen& screen, SessionKind kind,
               const WpostOptions& options, SessionKeys& keys) {
  bool logReported = false;
  SessionTally tally;
  screen.Prompt("Automatic session: please wait. F10 or Ctrl-C ends it.");
  if (kind != SessionKind::AutoReceive) Send(t, tally);
  if (kind != SessionKind::AutoSend && !keys.EndRequested()) Receive(t, tally);
  ReportLogFailure(t, logReported);
  // A session the user ended has had its key: the main menu follows as always.
  if (!ShowSummary(screen, tally) || keys.EndRequested()) {
    screen.Prompt("Session complete. The main menu follows.");
    kit::Pause(host, options.autoPause);
    return;
  }
  // Nobody may be there to read it (a scheduled session): the main menu follows all the same.
  screen.Prompt("Session complete with problems. Press a key for the main menu (it follows in " +
                std::to_string(options.problemPause) + " seconds).");
  host.ReadKeyWithin(options.problemPause);  // any key, or none, leads on
}

const char* ConnectActivity(SessionKind kind) {
  switch (kind) {
    case SessionKind::Interactive:
      return "CONNECT INTERACTIVE";
    case SessionKind::AutoSend:
      return "CONNECT AUTO SEND";
    case SessionKind::AutoReceive:
      return "CONNECT AUTO RECEIVE";
    case SessionKind::AutoSendReceive:
      return "CONNECT AUTO BOTH";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return "CONNECT";
}

[[noreturn]] void HandBack(host::Host& host, kit::HandoffRecord& record) {
  record.entryAction = "ON";
  // A failed write is shown for four seconds but does not prevent the start of the main program.
  try {
    kit::WriteHandoffFile(host, record);
  } catch (const host::DosError& e) {
    // Without COMMON.PAR the main program starts afresh and asks for the password.
    kit::OneLineMessageScreen(host,
                              "COMMON.PAR cannot be written: " + DescribeFailure(e).sentence + ".");
    host.screen.Present(host.display);
    kit::Pause(host, 4);
  }
  kit::RunProgram(host, "WIREPOST");
  throw kit::EndProgram{1};  // a start that returns has failed without saying so
}

// The lock on the mail directory; none when the directory is not there yet (nothing to guard:
// the session makes what it needs).
std::unique_ptr<host::DirectoryLock> LockMailDirectory(host::Host& host,
                                                       const std::string& dataPath) {
  try {
    return std::make_unique<host::DirectoryLock>(host.fs.HostDirectory(dataPath),
                                                 host::DirectoryLock::Holder::MailSession);
  } catch (const host::DosError&) {
    return nullptr;
  }
}

}  // namespace

// The comparison is exact: "auto1" or "AUTO1 " with a blank gives an interactive session.
SessionKind KindOf(const std::string& entryAction) {
  if (entryAction == "AUTO1") return SessionKind::AutoSend;
  if (entryAction == "AUTO2") return SessionKind::AutoReceive;
  if (entryAction == "AUTO3") return SessionKind::AutoSendReceive;
  return SessionKind::Interactive;
}

void RunWpost(host::Host& host, const WpostOptions& options) {
  kit::HandoffRecord record;
  try {
    kit::ReadHandoffFile(host, record);
  } catch (const host::DosError&) {
    host.display.Print("ILLEGAL ACCESS");
    throw kit::EndProgram{1};
  }
  kit::ParameterList params;
  try {
    params = kit::ReadParameterFile(host, record.systemPath, params.Capacity());
  } catch (const host::DosError&) {
    kit::OneLineMessageScreen(host, "Error Opening Parameter File");
    host.screen.Present(host.display);
    kit::Pause(host, 4);
    HandBack(host, record);
  }
  // One session per drive, and none while the filing program has the boxes: a second one
  // says so and changes nothing.
  std::unique_ptr<host::DirectoryLock> lock = LockMailDirectory(host, record.dataPath);
  if (lock && lock->TakenByAnother()) {
    kit::OneLineMessageScreen(host, record.dataPath +
                                        " is in use by another session or the filing program;"
                                        " nothing was done.");
    host.screen.Present(host.display);
    kit::Pause(host, 4);
    HandBack(host, record);
  }
  SessionKind kind = KindOf(record.entryAction);
  MailSettings mail = ReadMailSettings(params);
  Logs logs(host, record.dataPath, mail.userName);
  SessionScreen screen(host, kind, kit::IsMonochrome(params), Connection(record.dataPath, mail));
  // Ctrl-C ends the session as F10 does: cleanly, with the hand-back.
  host.keyboard.InterruptAsKey(true);
  SessionKeys keys(host.keyboard);
  Transfer transfer{host, record.dataPath, mail, logs, screen, options.commandTimeout, [&keys] {
                      return keys.EndRequested();
                    }};
  screen.Draw();
  logs.Activity(ConnectActivity(kind));
  if (kind == SessionKind::Interactive) {
    Interactive(host, transfer, screen, keys);
  } else {
    Automatic(host, transfer, screen, kind, options, keys);
  }
  logs.Activity("DISCONNECT");
  HandBack(host, record);
}

}  // namespace wpost
