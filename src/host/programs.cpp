/*
 * Turns DOS program names into host executable names and takes the chain record out of the
 * environment.
 */
#include "host/programs.h"

#include <cstdlib>

namespace host {

std::string HostProgramName(std::string_view dosName) {
  const size_t slash = dosName.find_last_of("\\/:");
  if (slash != std::string_view::npos) dosName.remove_prefix(slash + 1);
  // Cuts at the first dot: "C:\BIN\COMPOSE1.COM" gives "compose1".
  const size_t dot = dosName.find('.');
  if (dot != std::string_view::npos) dosName = dosName.substr(0, dot);
  std::string name(dosName);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::optional<std::string> TakeChainRecord() {
  const char* value = std::getenv("WIREPOST_CHAIN");
  if (!value) return std::nullopt;
  // Copied first, as unsetenv may invalidate getenv's pointer.
  std::string record = value;
  unsetenv("WIREPOST_CHAIN");
  return record;
}

}  // namespace host
