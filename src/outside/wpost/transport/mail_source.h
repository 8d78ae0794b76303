// Where received mail comes from, as the one receive loop sees it: a Maildir (the incoming
// Maildir of WPOST.PAR line 5, or the local service's) or a mail server (IMAP or POP3). The
// loop writes each message into IN.BOX and only then has the source mark it received, so that
// a message is never lost between the two. A source words its own failures for the screen and
// the status log; the loop writes them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/random_reader.h"
#include "outside/wpost/transport/byte_watch.h"

namespace wpost {

inline constexpr size_t kLargestMail = 64u * 1024 * 1024;  // bytes taken of one message

struct IncomingMail {
  std::string key;     // the Maildir file name; IMAP: the UID; POP3: the UIDL
  long long size = 0;  // as listed; 0 when the listing gives none
  int number = 0;      // POP3: its number in the listing, which tells apart two of one UIDL
};

// A failure that ends the step before any message.
struct SourceProblem {
  bool failed = false;
  std::string text;   // for the screen, a whole sentence
  std::string words;  // for the status and activity logs; empty: nothing is logged
};

struct FetchResult {
  enum class Kind {
    Fetched,
    Gone,     // taken away meanwhile: nothing to receive, `text` says so
    Failed,   // it stays at the source, to come again
    Refused,  // this mail itself cannot be received (too large, unreadable): it is set aside
  };
  Kind kind = Kind::Fetched;
  std::string text;   // after "Mail n ": "is no longer on ...", "cannot be read: ...; it stays ..."
  std::string words;  // for the logs
  bool endsStep = false;  // every further message would fail the same way
};

struct MarkResult {
  enum class Kind {
    Marked,
    NotMarked,   // it would come again: `text` follows "... received, but "
    MarkedLate,  // in IN.BOX and remembered, but the server was not told: `text` follows it
  };
  Kind kind = Kind::Marked;
  std::string text;
  std::string words;  // NotMarked: the status record after the message's name
  bool endsStep = false;
};

struct FinishResult {
  std::string note;          // what was done at the end, for the screen
  std::string problem;       // for the screen, when that went wrong
  std::string problemWords;  // for the status log
};

class MailSource {
 public:
  virtual ~MailSource() = default;

  // Gets the source ready (a connection's settings, what is remembered of it).
  virtual SourceProblem Prepare() { return {}; }
  // Shown while the listing is asked for ("Connecting to ..."); empty: nothing.
  virtual std::string Connecting() const { return ""; }
  // The mail waiting, oldest first; a source may give only the first part of it.
  virtual SourceProblem List(std::vector<IncomingMail>& mails) = 0;
  // How many mails wait in all, of which List gave the first `listed`.
  virtual size_t Waiting(size_t listed) const { return listed; }
  // The part of the listing after the one handled last (replacing it). At the end, the mails
  // counted and not listed have been taken away meanwhile; when the listing cannot be read they
  // stay where they are.
  enum class More { Listed, End, Failed };
  virtual More ListMore(std::vector<IncomingMail>& /*mails*/) { return More::End; }
  // The screen's line when nothing is waiting.
  virtual std::string NothingNew() const = 0;
  // Where mail that was not received stays: "in the Maildir", "on the server".
  virtual std::string Where() const = 0;

  // The message's bytes, read a piece at a time from where they lie (a file of the Maildir, a
  // spool file of the download); `bytes` stays good until the next Fetch.
  virtual FetchResult Fetch(const IncomingMail& mail, const host::RandomReader*& bytes) = 0;
  // A Refused mail is remembered, so that it stays where it is and is not fetched again.
  // Throws DosError.
  virtual void SetAside(const IncomingMail&) {}
  // How many mails set aside in earlier sessions are still at the source (not listed).
  virtual int SetAsideEarlier() const { return 0; }
  // The message could not be written into IN.BOX: it is to come again.
  virtual void NotStored(const IncomingMail&) {}
  // The message is in IN.BOX: moved to cur/, flagged seen, remembered.
  virtual MarkResult MarkReceived(const IncomingMail& mail) = 0;
  // At the end of a step that was not stopped.
  virtual FinishResult Finish() { return {}; }

  // Whether a mail of this Message-ID came before from the same account, whatever the way it
  // came: such a mail is not taken again, only marked received. Never for an empty id.
  virtual bool ReceivedBefore(std::string_view /*messageId*/) const { return false; }
  // The mail of this Message-ID is in IN.BOX. Returns a sentence for the screen when that
  // cannot be written down (it then comes again after a change of server), else "".
  virtual std::string NoteReceived(std::string_view /*messageId*/) { return ""; }
  // At the end of every step that was prepared: the same sentence, or "".
  virtual std::string EndStep() { return ""; }

  // Bytes of a message as they come; a source that does not know them never calls it.
  virtual void WatchBytes(ByteWatch) {}
  // Asked while a message comes; true ends the transfer (the user ends the session).
  virtual void StopWhen(std::function<bool()>) {}
};

}  // namespace wpost
