/*
 * Walks the header block of a raw mail and shortens headers over the limit. Headers that fit are
 * not copied one by one: the walk remembers how far raw has been copied, and each cut header first
 * brings over the untouched stretch before it. Because the header views point into raw, raw stays
 * unchanged until the final swap.
 */
#include "outside/wpost/format/oversized_headers.h"

#include <cctype>
#include <string_view>

#include "outside/wpost/format/address.h"

namespace wpost {

namespace {

// name must be in lower case, as only the header's letters are folded; the size test keeps the
// colon's index in range.
bool NameIs(std::string_view header, std::string_view name) {
  if (header.size() <= name.size() || header[name.size()] != ':') return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(header[i])) != name[i]) return false;
  return true;
}

// The header's value with its line breaks taken out.
std::string Unfolded(std::string_view header) {
  std::string value;
  value.reserve(header.size());
  for (char c : header.substr(header.find(':') + 1))
    if (c != '\r' && c != '\n') value += c;
  return value;
}

std::string Shortened(std::string_view header, HeaderCuts& cuts) {
  std::string name(header.substr(0, header.find(':')));
  bool to = NameIs(header, "to"), cc = NameIs(header, "cc");
  if (to || cc) {
    // The full list is split and counted before the loop below keeps its first kAddressesKept.
    std::vector<std::string> pieces = SplitAddressText(Unfolded(header));
    (to ? cuts.toAddresses : cuts.ccAddresses) = static_cast<long>(pieces.size());
    std::string shortened = name + ":";
    for (size_t i = 0; i < pieces.size() && i < kAddressesKept; ++i)
      shortened += (i ? ",\n " : " ") + pieces[i];
    return shortened + "\n";
  }
  return name + ":" + Unfolded(header).substr(0, kLargestHeader) + "\n";
}

}  // namespace

HeaderCuts CutOversizedHeaders(std::string& raw) {
  HeaderCuts cuts;
  std::string rebuilt;
  size_t pos = 0, copiedTo = 0;
  while (pos < raw.size()) {
    // One header: its first line and the continuation lines that begin with a blank.
    size_t start = pos;
    size_t lineEnd = raw.find('\n', pos);
    if (lineEnd == std::string::npos) lineEnd = raw.size();
    if (lineEnd == pos || (lineEnd == pos + 1 && raw[pos] == '\r')) break;  // the empty line
    size_t end = lineEnd;
    // With "A: b\n c\n\n" lineEnd is 4 and the blank at 5 moves end to 7, so pos becomes 8, the
    // empty line.
    while (end + 1 < raw.size() && (raw[end + 1] == ' ' || raw[end + 1] == '\t')) {
      end = raw.find('\n', end + 1);
      if (end == std::string::npos) end = raw.size();
    }
    pos = end < raw.size() ? end + 1 : raw.size();
    std::string_view header(raw.data() + start, pos - start);
    if (header.size() > kLargestHeader && header.find(':') != std::string_view::npos) {
      rebuilt.append(raw, copiedTo, start - copiedTo);
      rebuilt += Shortened(header, cuts);
      copiedTo = pos;
      cuts.any = true;
    }
  }
  if (cuts.any) {
    // The rest after the last cut header, body included.
    rebuilt.append(raw, copiedTo, std::string::npos);
    raw.swap(rebuilt);
  }
  return cuts;
}

}  // namespace wpost
