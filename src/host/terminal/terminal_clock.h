// The system clock as the programs read it: local date and time texts.
#pragma once

#include "host/terminal/console.h"

namespace host {

class SystemClock : public Clock {
 public:
  std::string Date() const override;  // "MM-DD-YYYY"
  std::string Time() const override;  // "HH:MM:SS"
  // Sleeps until just past the wall clock's next full second.
  void WaitForTick() override;
};

}  // namespace host
