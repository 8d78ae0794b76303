/*
 * Hands out box names in a fixed order and passes over those already taken. Names of the
 * sequence's form are packed into numbers, so the taken ones fit in a plain vector, sorted when a
 * lookup finds it out of order and then searched by halves. The giver steps its stem and number on
 * at each call, and does not add what it gave to the taken names.
 */
#include "outside/wpost/format/received_names.h"

#include <algorithm>
#include <cctype>

namespace wpost {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// After "IN": the second letters of the day's other stems (N is IN's own).
constexpr std::string_view kSecond = "123456789ABCDEFGHIJKLMOPQRSTUVWXYZ";
constexpr long long kDayStems = 1 + static_cast<long long>(kSecond.size());

// A name of the sequence's form as a number; none for another name.
bool Code(std::string_view name, uint64_t& code) {
  // Eight base-36 digits and three decimal ones stay below 36^8 * 1000, about 2.8e15, so the code
  // cannot overflow, and two names share one only when they differ just in case.
  if (name.size() != 12 || name[8] != '.') return false;
  code = 0;
  for (size_t i = 0; i < 8; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    const size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return false;
    code = code * 36 + digit;
  }
  for (size_t i = 9; i < 12; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    code = code * 10 + static_cast<uint64_t>(name[i] - '0');
  }
  return true;
}

// n must have at most three digits, or the count of zeros wraps round; Next keeps it within 1 to
// 999.
std::string ThreeDigits(int n) {
  std::string digits = std::to_string(n);
  return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

void TakenNames::Add(std::string_view name) {
  uint64_t code;
  if (!Code(name, code)) return;
  if (!codes_.empty() && codes_.back() > code) sorted_ = false;
  codes_.push_back(code);
}

bool TakenNames::Has(std::string_view name) const {
  uint64_t code;
  if (!Code(name, code)) return false;
  if (!sorted_) {
    std::sort(codes_.begin(), codes_.end());
    sorted_ = true;
  }
  return std::binary_search(codes_.begin(), codes_.end(), code);
}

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
  // Counts in base 36 from the right: index 35 gives X0000000, and index 71, 36 further on,
  // X0000010.
  std::string counter(7, '0');
  for (long long n = index - kDayStems, at = 6; n > 0 && at >= 0; n /= 36, --at)
    counter[static_cast<size_t>(at)] = kDigits[static_cast<size_t>(n % 36)];
  return "X" + counter;
}

std::string ReceivedNames::Next(const TakenNames& taken) {
  for (;;) {
    if (++number_ > 999) {
      number_ = 1;
      ++stem_;
    }
    std::string name = Stem(stem_) + "." + ThreeDigits(number_);
    if (!taken.Has(name)) return name;
  }
}

}  // namespace wpost
