#include "whole/proc.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {
namespace {

std::string ProcFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number after "name" at the start of a line of a "name value" file; -1 when missing.
long long Field(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (line.compare(0, name.size(), name) == 0) return std::stoll(line.substr(name.size()));
  return -1;
}

}  // namespace

double CpuSeconds(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  // The command name in parentheses may hold blanks: fields are counted after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Fields 3.. follow the name; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && fields >> field; ++n)
    if (n >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double RunSeconds(pid_t pid) {
  std::istringstream schedstat(ProcFile(pid, "schedstat"));
  long long ns = -1;
  if (schedstat >> ns && ns >= 0) return static_cast<double>(ns) / 1e9;
  return CpuSeconds(pid);
}

long StatusKb(pid_t pid, const std::string& field) {
  return static_cast<long>(Field(ProcFile(pid, "status"), field + ":"));
}

long long WrittenBytes(pid_t pid) {
  return Field(ProcFile(pid, "io"), "wchar:");
}

long long WriteCalls(pid_t pid) {
  return Field(ProcFile(pid, "io"), "syscw:");
}

long long Sleeps(pid_t pid) {
  return Field(ProcFile(pid, "status"), "voluntary_ctxt_switches:");
}

}  // namespace bench
