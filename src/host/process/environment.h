// The process environment, PATH and the home directory, for the outside programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

// The first executable of that name in the directories of PATH, or nothing.
std::optional<std::string> FindOnPath(std::string_view name);
inline bool ProgramOnPath(std::string_view name) {
  return FindOnPath(name).has_value();
}

// "~" and "~/Mail" with the home directory in front; anything else unchanged.
std::string ExpandHome(const std::string& path);

}  // namespace host
