// The names received messages get in IN.BOX, in the order they are given out on one day:
// "IN" + MMDDYY, then "I1" ... "I9" and "IA" ... "IZ" (but "IN") + MMDDYY, each with .001 to
// .999 (34,965 a day), then "X" and seven letters or digits counting up, with .001 to .999: more
// than any disk holds. Every one is an 8.3 name the filing program lists and shows.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace wpost {

class ReceivedNames {
 public:
  // The day of receipt, "MM-DD-YYYY".
  explicit ReceivedNames(std::string_view date);
  // The next name that is not in `taken` (names in capitals), added to it. Each call goes on
  // from the last name given, so a session's names cost the same however full the box is.
  std::string Next(std::set<std::string>& taken);

 private:
  std::string Stem(long long index) const;

  std::string day_;
  long long stem_ = 0;
  int number_ = 0;
};

}  // namespace wpost
