/*
 * Turns a server password into hexadecimal text and back by XOR with a byte stream computed from
 * the offset, the length and the position. Both directions call StreamByte with the same three
 * values, so the same offset must be used for storing and reading.
 */
#include "kit/server_password.h"

namespace kit {

namespace {

// The byte mixed into the password's byte at `index` of a password `length` bytes long.
unsigned char StreamByte(int offset, std::size_t length, std::size_t index) {
  // Only the low 8 bits are kept. Offset 10 and length 2 give 0xAA and 0x0F, so "Ab" (0x41, 0x62)
  // is stored as "EB6D".
  return static_cast<unsigned char>(offset * 31 + length * 13 + index * 101 + 0x5A);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string ScrambleServerPassword(std::string_view password, int offset) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string stored;
  stored.reserve(password.size() * 2);
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto byte = static_cast<unsigned char>(static_cast<unsigned char>(password[i]) ^
                                                 StreamByte(offset, password.size(), i));
    stored += kDigits[byte >> 4];
    stored += kDigits[byte & 15];
  }
  return stored;
}

std::optional<std::string> UnscrambleServerPassword(std::string_view stored, int offset) {
  if (stored.size() % 2 != 0) return std::nullopt;
  // Two digits per byte give back the password's length, which the stream depends on. An empty
  // line yields an empty password, not nullopt.
  const std::size_t length = stored.size() / 2;
  std::string password;
  password.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const int high = HexValue(stored[2 * i]), low = HexValue(stored[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    password += static_cast<char>((high << 4 | low) ^ StreamByte(offset, length, i));
  }
  return password;
}

}  // namespace kit
