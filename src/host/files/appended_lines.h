// A host file that lines are added at the end of, kept open from one line to the next: each
// line goes out in one write(2) to a descriptor opened for appending, so that lines another
// program adds meanwhile stay whole. A file that ends inside a line (one a crash cut short)
// gets an ending first (given by the caller, so that its reader can tell such a line from a
// whole one), and the next line stands on its own.
#pragma once

#include <string>
#include <string_view>

namespace host {

class AppendedLines {
 public:
  AppendedLines() = default;
  ~AppendedLines();
  AppendedLines(const AppendedLines&) = delete;
  AppendedLines& operator=(const AppendedLines&) = delete;

  // Opens the file at the host path, making it (mode 0600) when `create`: false when it is
  // missing and not to be made. `cutEnding` ends a line cut short. Throws DosError.
  bool Open(const std::string& path, bool create, std::string_view cutEnding = "\r\n");
  bool IsOpen() const { return fd_ >= 0; }
  // Whether the file open has lost its name since (removed, or its directory with it), so that
  // lines added would go nowhere.
  bool Unlinked() const;
  void Close();

  // Adds the line and CR LF. Call Open first. Throws DosError.
  void Add(std::string_view line);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace host
