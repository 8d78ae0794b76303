// Appends wpost's records to the activity log (DataPath\WPOST.LOG) and the status log
// (DataPath\STATUS.LOG). Each log is opened at its first record and kept open for the next,
// each record going out at once in one write; a log removed meanwhile is made again.
#pragma once

#include <string>
#include <string_view>

#include "host/files/appended_lines.h"
#include "host/host.h"

namespace wpost {

class Logs {
 public:
  Logs(host::Host& host, std::string dataPath, std::string userName);

  void Activity(std::string_view activity);
  void Status(std::string_view subject, std::string_view message);

  // Whether a record could not be written (a full disk, a read-only directory). Writing the
  // logs never stops a session; the screen says so instead.
  bool Failed() const { return failed_; }

 private:
  void Append(host::AppendedLines& file, const char* fileName, const std::string& record);
  long NextSequence();

  host::Host& host_;
  std::string dataPath_;
  std::string userName_;
  long sequence_ = -1;  // the last status record's number; -1 until the log has been counted
  bool failed_ = false;
  host::AppendedLines activity_, status_;
};

}  // namespace wpost
