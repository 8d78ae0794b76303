// Receiving as a user meets it: the real wpost, started for an automatic receive in an 80x25
// pseudo-terminal, takes every mail of a Maildir on the disk into an empty IN.BOX; against the
// floor, a process of its own that copies the same files durably (read each, write it into a
// new file, flush the file and the directory).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // A run's directory, removed with the set. A run's files are not removed before the runs
  // after it: on ext4 without a journal every file made within about 30 seconds of such a
  // removal has its inode looked for past each one just freed, a cost of the run before that
  // would fall on the next one (wpost's on the floor's, the floor's on the next wpost's).
  const testing_support::ScratchDir& KeepUntilTheEnd(std::string_view name) const;

  int mails_;
  mutable std::vector<std::unique_ptr<testing_support::ScratchDir>> runs_;
  testing_support::ScratchDir dir_{"wpost-mailset"};
  std::filesystem::path made_ = dir_.Path() / "made";
};

}  // namespace bench
