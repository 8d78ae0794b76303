// What lies in the boxes of the data directory: the boxes with their message counts and sizes,
// and the empty out-box files that abandoned replies leave.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace utility {

struct BoxSummary {
  std::string name;  // "IN.BOX"
  long messages = 0;
  unsigned long long bytes = 0;
};

// Every directory "*.BOX" of the data directory, in the order the directory search gives,
// with the files in it (as the filing program lists them). Throws DosError when the data
// directory cannot be searched.
std::vector<BoxSummary> SurveyBoxes(host::Host& host, const std::string& dataPath);

// The names of the files "OUT." + three digits in OUT.BOX that are empty.
std::vector<std::string> EmptyOutBoxFiles(host::Host& host, const std::string& dataPath);

}  // namespace utility
