// The names of new files in the out box: "OUT." and three digits, numbered from the out-box
// counter (line 33 of WPOST.PAR) and wrapping from 999 to 000.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/files/dosfs.h"

namespace mailstore {

inline constexpr int kOutNumbers = 1000;  // OUT.000 to OUT.999

// The number with leading zeros to three digits (7 -> "007").
std::string ThreeDigits(int number);

// The number the counter text starts from: its leading decimal digits, blanks before them
// skipped; 0 when there are none, and 0 for a value of 1000 or more.
int FirstOutNumber(std::string_view counterText);
// The number after `number` in the out box's order: 999 is followed by 0.
int NextOutNumber(int number);
// The counter after an advance from `number`: one more, 1000 included (the next allocation
// turns it into 0).
int AdvancedCounter(int number);

struct OutName {
  int number = 0;
  std::string fileName;  // "OUT.007"
  std::string path;      // dataPath + "\OUT.BOX\OUT.007"
};
OutName OutNameFor(std::string_view dataPath, int number);

// Whether a file name is an out-box name: "OUT." and three digits, in any case.
bool IsOutBoxName(std::string_view name);

// Looks for the first free out-box name from `first` (0 to 999) on; true when `candidate` is
// free. Each candidate is opened without truncation, so a missing one is created empty; an
// empty file is free (one an abandoned message left is used again) and one with content is
// taken; a record of attachments under the free name is a former message's and is removed. A
// taken name calls onTaken and then costs one of the run's retries (retryCount,
// shared with filing); with none left the allocation ends, false. `candidate` names each name
// as it is examined, so after a DosError (a candidate that cannot be opened) it names that one.
bool AllocateOutName(host::DosFs& fs, std::string_view dataPath, int first, OutName& candidate,
                     int& retryCount, const std::function<void()>& onTaken);

}  // namespace mailstore
