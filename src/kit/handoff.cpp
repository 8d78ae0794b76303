/*
 * Passes the record to the next program by two routes. The file route writes the first 13 values
 * as plain lines and drops their line breaks; the chain route escapes all 14 values and the
 * message list into one text, from which each byte can be restored. ChainTo encodes, and
 * ReceiveChainedRecord takes such a text and decodes it. Both routes walk the record by number
 * through Value, so the order there is the layout of both.
 */
#include "kit/handoff.h"

#include <algorithm>
#include <charconv>

#include "host/files/dos_error.h"

namespace kit {

namespace {

// DecodeChainRecord compares the whole first line with this text, so changing it makes records
// written with the old text decode to nothing.
constexpr std::string_view kChainHeader = "WIREPOST-CHAIN 1";
constexpr size_t kChainLimit = 8 * 1024 * 1024;

std::string WithoutLineBreaks(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Percent-encodes every byte outside printable ASCII, and "%" itself, so a value travels in
// one line of an environment variable whatever it holds.
std::string Escape(std::string_view value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Taken as unsigned so that the shift gives 0 to 15 for high bytes too: 0xC9 becomes "%C9". A
  // line feed becomes "%0A", which leaves the real one free to end a line.
  for (unsigned char c : value) {
    if (c >= 0x20 && c < 0x7F && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Small letters give -1, since Escape writes capitals only.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) return std::nullopt;
    if (c != '%') {
      out += static_cast<char>(c);
      continue;
    }
    // Both digits must lie inside the text: "%41" passes, as 2 is below 3, but "%4" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace

std::string& HandoffRecord::Value(int n) {
  // Casting const away is allowed because this overload runs on a record that is not const itself.
  return const_cast<std::string&>(static_cast<const HandoffRecord&>(*this).Value(n));
}

const std::string& HandoffRecord::Value(int n) const {
  switch (n) {
    case 1:
      return entryAction;
    case 2:
      return systemDrive;
    case 3:
      return dataPath;
    case 4:
      return messagePath;
    case 5:
      return callerMode;
    case 6:
      return boxName;
    case 7:
      return messageNumber;
    case 8:
      return commentsFlag;
    case 9:
      return outFileName;
    case 10:
      return spare10;
    case 11:
      return spare11;
    case 12:
      return printerPort;
    case 13:
      return systemPath;
    // Value 14 arrives here, and so would a number out of range, so callers must keep to 1 to 14.
    default:
      return messageCount;
  }
}

void WriteHandoffFile(host::Host& host, const HandoffRecord& record) {
  host.fs.CloseAll();
  auto file = host.fs.Open(kHandoffFileName, host::OpenMode::Output);
  for (int n = 1; n <= HandoffRecord::kFileValues; ++n)
    file->WriteLine(WithoutLineBreaks(record.Value(n)));
  file->Close();
}

void ReadHandoffFile(host::Host& host, HandoffRecord& record) {
  auto file = host.fs.Open(kHandoffFileName, host::OpenMode::Input);
  for (int n = 1; n <= HandoffRecord::kFileValues; ++n) {
    std::string line;
    if (!file->ReadLine(line)) throw host::DosError(host::dos::kInputPastEnd);
    record.Value(n) = line;
  }
  file->Close();
  host.fs.CloseAll();
  host.fs.Kill(kHandoffFileName);
}

std::string EncodeChainRecord(const HandoffRecord& record) {
  std::string out(kChainHeader);
  out += '\n';
  for (int n = 1; n <= HandoffRecord::kValues; ++n) out += Escape(record.Value(n)) + '\n';
  // The count is of the names really written, because the decoder refuses one that differs from
  // the lines after it.
  size_t count = std::min(record.messageList.size(), kMessageListLimit);
  out += std::to_string(count) + '\n';
  for (size_t i = 0; i < count; ++i) out += Escape(record.messageList[i]) + '\n';
  return out;
}

std::optional<HandoffRecord> DecodeChainRecord(std::string_view text) {
  if (text.size() > kChainLimit) return std::nullopt;
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // every line ends with '\n'
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The least is 16 lines: header, 14 values and count. The header takes index 0, so value n is at
  // lines[n].
  if (lines.size() < 2 + HandoffRecord::kValues || lines[0] != kChainHeader) return std::nullopt;
  HandoffRecord record;
  for (int n = 1; n <= HandoffRecord::kValues; ++n) {
    auto value = Unescape(lines[n]);
    if (!value) return std::nullopt;
    record.Value(n) = *value;
  }
  std::string_view countText = lines[1 + HandoffRecord::kValues];
  size_t count = 0;
  auto [ptr, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  // The digits must fill the line: "12x" stops at the x and is refused, as is an empty line. A
  // count of 3 needs exactly 19 lines.
  if (ec != std::errc() || ptr != countText.data() + countText.size() ||
      count > kMessageListLimit || lines.size() != 2 + HandoffRecord::kValues + count)
    return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    auto name = Unescape(lines[2 + HandoffRecord::kValues + i]);
    if (!name) return std::nullopt;
    record.messageList.push_back(*name);
  }
  return record;
}

HandoffRecord ReceiveChainedRecord() {
  auto text = host::TakeChainRecord();
  if (!text) return {};
  auto record = DecodeChainRecord(*text);
  // A damaged record gives the same empty one as no record, so the caller cannot tell them apart.
  return record ? *record : HandoffRecord{};
}

void ChainTo(host::Host& host, const HandoffRecord& record, std::string_view program) {
  host.fs.CloseAll();
  std::string messageHostPath;
  // An empty MessagePath is not translated; the host path then goes along empty.
  if (!record.messagePath.empty()) messageHostPath = host.fs.HostPath(record.messagePath);
  host.programs.ChainTo(program, EncodeChainRecord(record), messageHostPath);
}

void RunProgram(host::Host& host, std::string_view program,
                const std::vector<std::string>& arguments) {
  host.fs.CloseAll();
  host.programs.RunProgram(program, arguments);
}

}  // namespace kit
