// What the sending and receiving routines tell whoever watches them: the session screen, or
// a test.
#pragma once

#include <string_view>

namespace wpost {

// The changes on the disk, in the order they happen for one message.
enum class Step {
  HandedOver,      // the outgoing command (or the local service) took the message
  MovedToSent,     // the message is in SENT.BOX
  WroteTemporary,  // a received message is in the in box's temporary file, flushed
  RenamedIntoBox,  // ... and under its own name in IN.BOX
  MarkedSeen,      // ... and moved from new/ to cur/ in the Maildir
};

class Progress {
 public:
  virtual ~Progress() = default;
  // Work on message n of total has begun ("Sending", "Receiving"); n = 0 before the first.
  virtual void Working(std::string_view activity, int n, int total) = 0;
  // One line for the user about a message or the session; a problem stands out.
  virtual void Result(std::string_view text, bool problem) = 0;
  virtual void Reached(Step) {}
  // Bytes of the message moving to or from a server: done so far, of total (0: not known).
  virtual void Bytes(long long /*done*/, long long /*total*/) {}
};

}  // namespace wpost
