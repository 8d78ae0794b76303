// Key texts as ReadKey returns them and the scan codes the screens act on.
#pragma once

#include <string>

namespace kit {

// The scan code of function key Fn, n = 1..10: F1..F10 are 59..68.
constexpr int ScanOfF(int n) {
  return 58 + n;
}
inline constexpr int kScanAltS = 31;
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPgUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPgDn = 81;
inline constexpr int kScanDel = 83;

inline bool IsExtended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}
// The scan code of an extended key, else -1.
inline int ScanCode(const std::string& key) {
  return IsExtended(key) ? static_cast<unsigned char>(key[1]) : -1;
}
inline bool IsFunctionKey(const std::string& key, int n) {
  return ScanCode(key) == ScanOfF(n);
}
// Which function key the key is, 1..10; 0 for any other key.
inline int FunctionKeyNumber(const std::string& key) {
  const int n = ScanCode(key) - ScanOfF(1) + 1;
  return n >= 1 && n <= 10 ? n : 0;
}
inline bool IsChar(const std::string& key, char c) {
  return key.size() == 1 && key[0] == c;
}

}  // namespace kit
