#include "kit/params.h"

#include <climits>

namespace kit {

const std::string& ParameterList::Line(int n) const {
  static const std::string empty;
  if (n < 1 || n > static_cast<int>(lines_.size())) return empty;
  return lines_[n - 1];
}

void ParameterList::SetLine(int n, std::string value) {
  if (n < 1 || n > capacity_) return;
  if (n > static_cast<int>(lines_.size())) lines_.resize(n);
  lines_[n - 1] = std::move(value);
}

void ParameterList::Append(std::string value) {
  if (static_cast<int>(lines_.size()) < capacity_) lines_.push_back(std::move(value));
}

std::string ParameterFilePath(std::string_view systemPath) {
  return std::string(systemPath) + kParameterFileName;
}

ParameterList ReadParameterFile(host::Host& host, std::string_view systemPath, int capacity) {
  ParameterList list(capacity);
  auto file = host.fs.Open(ParameterFilePath(systemPath), host::OpenMode::Input);
  std::string line;
  // Lines past the capacity are read over and ignored.
  while (file->ReadLine(line)) list.Append(line);
  file->Close();
  return list;
}

void CreateParameterFileIfMissing(host::Host& host, std::string_view systemPath) {
  std::string path = ParameterFilePath(systemPath);
  if (host.fs.Exists(path)) {
    // Opening it proves it can be read; nothing is changed.
    host.fs.Open(path, host::OpenMode::Input)->Close();
    return;
  }
  host.fs.WriteFileAtomically(path, "", 0600);
}

void RewriteParameterFile(host::Host& host, std::string_view systemPath, const ParameterList& list,
                          std::string_view systemDrive) {
  std::string contents = std::string(systemDrive) + "\r\n";
  for (int n = 2; n <= kParameterLinesWritten; ++n) contents += list.Line(n) + "\r\n";
  host.fs.WriteFileAtomically(ParameterFilePath(systemPath), contents, 0600);
}

std::string DecodePassword(std::string_view stored, int offset) {
  int shift = static_cast<int>(stored.size()) + offset;
  std::string out;
  for (unsigned char c : stored) {
    int code = c - shift;
    // Below L + K the stored character stands for nothing a user can type; keep it as a
    // character no typed entry holds (0), so it never matches.
    out += static_cast<char>(code < 1 ? 0 : code);
  }
  return out;
}

std::string EncodePassword(std::string_view password, int offset) {
  int shift = static_cast<int>(password.size()) + offset;
  std::string out;
  for (unsigned char c : password) out += static_cast<char>((c + shift) & 0xFF);
  return out;
}

bool IsMonochrome(const ParameterList& list) {
  return list.Line(param::kMonochrome) == "YES";
}

std::string NumberText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > (LONG_MAX - 9) / 10) return LONG_MAX;  // saturate instead of overflowing
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace kit
