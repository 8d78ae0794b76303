// Receiving as a user meets it: the real wpost, started for an automatic receive in an 80x25
// pseudo-terminal, takes every mail of a Maildir on the disk into an empty IN.BOX; against the
// floor, a process of its own that copies the same files durably (read each, write it into a
// new file, flush the file and the directory).
#pragma once

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace bench {

// One run's cost: wall-clock and CPU seconds from the process's start to the session's
// summary (the floor: to its end), and the peak resident memory (VmHWM) in kB. A failed run
// has negative figures.
struct SessionCost {
  double wall = -1, cpu = -1;
  long peakKb = -1;
};

// A set of `mails` mails made once, given afresh to every run.
class MailSet {
 public:
  explicit MailSet(int mails);
  int Mails() const { return mails_; }

  // wpost receiving the set into an empty IN.BOX on a fresh drive.
  SessionCost Receive() const;
  // The durable copy of the same files.
  SessionCost Copy() const;

 private:
  // A Maildir whose new/ holds the set (hard links to the files made once).
  std::filesystem::path FreshMaildir(const std::filesystem::path& root) const;

  int mails_;
  testing_support::ScratchDir dir_{"wpost-mailset"};
  std::filesystem::path made_ = dir_.Path() / "made";
};

}  // namespace bench
