/*
 * Loads a record file in one read and cuts it at each LF, leaving out a tail that has none.
 */
#include "outside/wpost/transport/whole_lines.h"

#include "host/files/read_only_file.h"

namespace wpost {

WholeLines ReadWholeLines(host::DosFs& fs, const std::string& path) {
  WholeLines whole;
  if (!fs.Exists(path)) return whole;
  host::ReadOnlyFile file(fs.HostPath(path));
  std::string text(static_cast<size_t>(file.Size()), '\0');
  // A read shorter than the stated size would otherwise leave NUL padding at the end.
  text.resize(file.ReadAt(0, text.data(), text.size()));
  // "a", CR LF, CR LF, "b" gives ended 2, lines {"a"} and appendable false.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    ++whole.ended;
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.find('\0') == std::string::npos) whole.lines.push_back(line);
  }
  whole.appendable = text.empty() || text.back() == '\n';
  return whole;
}

}  // namespace wpost
