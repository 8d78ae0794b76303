// The scratch drive of the whole-process benchmarks and the programs started on it.
//
// Drive C: holds WPOST.PAR at its root (password SECRET, scrambled with the offset 64) and
// C:\MAIL with IN.BOX (kInMessages messages; the first kFirstMessageLines lines of text long,
// the others 40), OUT.BOX, and SENT.BOX with one message of about 50 MB. A working directory
// per program start keeps the COMMON.PAR of one start from another.
#pragma once

#include <filesystem>
#include <string>

#include "e2e/harness.h"
#include "support/scratch_dir.h"

namespace bench {

namespace fs = std::filesystem;

inline constexpr int kInMessages = 350;
// The messages of IN.BOX on the drive with a large box, and on the drive whose IN.BOX the scan
// table holds whole, full.
inline constexpr int kLargeBoxMessages = 50000;
inline constexpr int kFullTableMessages = 9999;
inline constexpr int kFirstMessageLines = 1000;
inline constexpr long long kBigMessageBytes = 50LL * 1024 * 1024;
inline constexpr int kPasswordOffset = 64;

// The text of line `i` (from 0) of a message's text; every line differs from its neighbours.
std::string TextLine(int i);

class Scratch {
 public:
  Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // A fresh working directory; with `signedOn` it holds a COMMON.PAR that has the main
  // program skip the title and the password.
  fs::path WorkDir(bool signedOn);
  // The main program on drive C: in `cwd`. `programs` is the program directory (the build's
  // by default); `animationMs` the pause per step of a growing window; `drive` the root of
  // drive C: (the scratch drive by default).
  e2e::Options Wirepost(const fs::path& cwd, int animationMs = 0, const fs::path& programs = {},
                        const fs::path& drive = {}) const;
  // `less` paging a text file, with no settings of the user's.
  e2e::Options Less(const fs::path& text) const;
  // The other mail program (mutt) reading a mailbox that holds IN.BOX's first message, its
  // text as the message's body, with no settings of the user's.
  e2e::Options Mutt();
  // The compose launcher in `cwd` with a COMMON.PAR there, and COMPOSE1 missing.
  e2e::Options Quill(const fs::path& cwd) const;
  // The floor program.
  e2e::Options Floor() const;

  // Lines of text of SENT.BOX's one message.
  int BigMessageLines() const { return bigLines_; }
  // The lines of IN.BOX's first message and of SENT.BOX's message, envelope included, as
  // plain text files (LF line ends) for `less`.
  const fs::path& FirstMessageText() const { return firstText_; }
  const fs::path& BigMessageText() const { return bigText_; }
  // A second drive like the scratch drive whose IN.BOX holds kLargeBoxMessages short
  // messages; made at the first call.
  const fs::path& LargeBoxDrive();
  // The same with kFullTableMessages, made at the first call.
  const fs::path& FullTableDrive();
  // Another drive of 40 short messages in IN.BOX, made at the first call: for a filing
  // program that waits at its screens while another holds the scratch drive's boxes (each
  // keeps the boxes of its drive to itself while it runs).
  const fs::path& SecondDrive();
  // A drive like the scratch drive, no mail in its boxes, whose WPOST.PAR names an incoming
  // Maildir that is not there: an automatic receive on it has a problem to report. Made at
  // the first call.
  const fs::path& ProblemDrive();
  // A program directory with the three programs of the suite and no outside program, so
  // that every launcher of an outside program asks for its disk.
  const fs::path& SuiteOnly() const { return suiteOnly_; }
  // The scratch drive's IN.BOX, on the host.
  fs::path InBox() const { return drive_ / "MAIL" / "IN.BOX"; }
  // The floor program's bare scan of `box`: it waits for a key, then lists the box, reads
  // the envelopes of a page and prints the page.
  e2e::Options FloorScan(const fs::path& box) const;

 private:
  testing_support::ScratchDir dir_{"wirepost-bench"};
  fs::path root_ = dir_.Path(), drive_, suiteOnly_, firstText_, bigText_, largeDrive_, fullDrive_,
           secondDrive_, problemDrive_;
  int workDirs_ = 0;
  int bigLines_ = 0;
};

}  // namespace bench
