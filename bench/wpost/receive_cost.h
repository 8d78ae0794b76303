// The cost of receiving one mail from a Maildir into IN.BOX in this process: wall-clock and CPU
// seconds per mail (negative when the run failed). `base` is the directory the scratch drive
// is made in: on a disk, flushing to it counts; in memory (tmpfs), what is left is the
// program's own work.
#pragma once

#include <string>

namespace bench {

struct PerMail {
  double wall = -1, cpu = -1;
};

PerMail ReceiveCost(const std::string& base, int mails);

}  // namespace bench
