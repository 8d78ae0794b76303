// The names received messages get in IN.BOX, in the order they are given out on one day:
// "IN" + MMDDYY, then "I1" ... "I9" and "IA" ... "IZ" (but "IN") + MMDDYY, each with .001 to
// .999 (34,965 a day), then "X" and seven letters or digits counting up, with .001 to .999: more
// than any disk holds. Every one is an 8.3 name the filing program lists and shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wpost {

// The names a box holds that the sequence below could give: eight letters or digits, a dot
// and three digits. Each is kept in 8 bytes, so that a box of any size costs little; other
// names are never given and not kept.
class TakenNames {
 public:
  // In any case.
  void Add(std::string_view name);
  bool Has(std::string_view name) const;

 private:
  // Sorted at the first look after an Add out of order.
  mutable std::vector<uint64_t> codes_;
  mutable bool sorted_ = true;
};

class ReceivedNames {
 public:
  // The day of receipt, "MM-DD-YYYY".
  explicit ReceivedNames(std::string_view date);
  // The next name that is not taken. Each call goes on from the last name given, so no name
  // is given twice and a session's names cost the same however full the box is.
  std::string Next(const TakenNames& taken);

 private:
  std::string Stem(long long index) const;

  std::string day_;
  long long stem_ = 0;
  int number_ = 0;
};

}  // namespace wpost
