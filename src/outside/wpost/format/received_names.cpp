/*
 * Generates message names from a date and two counters: the number runs from 1 to 999, then the
 * stem moves on. Stem computes its text from the index alone and the day, and Next skips names
 * already in the caller's set and adds the one it returns.
 */
#include "outside/wpost/format/received_names.h"

namespace wpost {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// After "IN": the second letters of the day's other stems (N is IN's own).
constexpr std::string_view kSecond = "123456789ABCDEFGHIJKLMOPQRSTUVWXYZ";
// IN plus the 34 others: 35 stems, indexes 0 to 34.
constexpr long long kDayStems = 1 + static_cast<long long>(kSecond.size());

// n must be 0 to 999: a fourth digit would make the pad count wrap around.
std::string ThreeDigits(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

ReceivedNames::ReceivedNames(std::string_view date) {
  // "MM-DD-YYYY" -> "MMDDYY"
  day_ = date.size() >= 10 ? std::string(date.substr(0, 2)) + std::string(date.substr(3, 2)) +
                                 std::string(date.substr(8, 2))
                           : std::string("000000");
}

std::string ReceivedNames::Stem(long long index) const {
  if (index == 0) return "IN" + day_;
  if (index < kDayStems)
    return "I" + std::string(1, kSecond[static_cast<size_t>(index - 1)]) + day_;
  // Index 35 gives X0000000, and index 71, 36 further on, X0000010.
  std::string counter(7, '0');
  for (long long n = index - kDayStems, at = 6; n > 0 && at >= 0; n /= 36, --at)
    counter[static_cast<size_t>(at)] = kDigits[static_cast<size_t>(n % 36)];
  return "X" + counter;
}

std::string ReceivedNames::Next(std::set<std::string>& taken) {
  for (;;) {
    if (++number_ > 999) {
      number_ = 1;
      ++stem_;
    }
    std::string name = Stem(stem_) + "." + ThreeDigits(number_);
    if (taken.insert(name).second) return name;
  }
}

}  // namespace wpost
