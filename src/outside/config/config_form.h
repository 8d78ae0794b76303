// The configuration form: one field per setting of WPOST.PAR, the help line of the field being
// typed, and the reason on row 22 when a value cannot be stored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "outside/config/config_values.h"

namespace config {

struct FormRules {
  bool passwordStored = false;  // an empty password keeps the stored one
  int passwordOffset = 64;
  ProgramFinder programFound;
  // Stores checked values; returns why it could not, or nothing when it did.
  std::function<std::optional<std::string>(const ConfigValues&)> save;
};

// The help line shown on row 23 while a field is typed: its line's help in the parameter
// schema, at most kit::kHelpWidth characters.
std::string_view FieldHelp(Field field);

// Edits the values until F2 saves them (the check passed and `save` succeeded: true) or F10
// leaves (false), nothing written.
bool ConfigForm(host::Host& host, ConfigValues& values, const FormRules& rules);

}  // namespace config
