/*
 * Turns raw IMAP, POP3 and SMTP reply text into numbers, lists and refusal lines, and gives
 * outgoing text its CR LF line ends. The parsers cut text into lines and words as views, test
 * words by position, and copy out what they return. A line that does not fit is passed over
 * instead of failing the whole answer, so nothing matched means an empty result. RefusalLine picks
 * the line that RefusalCode then shortens.
 */
#include "outside/wpost/transport/net_replies.h"

#include <cctype>

namespace wpost {

namespace {

// The views point into body, which must outlive them. One CR before the LF is dropped, and a final
// LF adds no empty line: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view body) {
  std::vector<std::string_view> lines;
  while (!body.empty()) {
    size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<unsigned long> Number(std::string_view word) {
  // Ten digits hold the largest 32-bit value, 4294967295; longer words are refused before the sum
  // is begun. A sign or a bracket makes the word no number.
  if (word.empty() || word.size() > 10) return std::nullopt;
  unsigned long n = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  return n;
}

// Only a is raised to upper case, so b has to be given in capitals.
bool Upper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

bool SmtpRefusal(std::string_view line) {
  return line.size() >= 3 && (line[0] == '4' || line[0] == '5') &&
         std::isdigit(static_cast<unsigned char>(line[1])) &&
         std::isdigit(static_cast<unsigned char>(line[2])) &&
         (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

bool ImapRefusal(std::string_view line) {
  std::vector<std::string_view> words = Words(line);
  // A tagged line is wanted: "* NO" is an untagged warning and refuses no command.
  return words.size() >= 2 && words[0] != "*" && (Upper(words[1], "NO") || Upper(words[1], "BAD"));
}

bool Pop3Refusal(std::string_view line) {
  return line.substr(0, 4) == "-ERR";
}

// "5.1.1": an enhanced status code.
bool EnhancedCode(std::string_view word) {
  int dots = 0;
  for (char c : word) {
    if (c == '.')
      ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  // Nine characters fit "5.123.123", a code with two three-digit parts.
  return dots == 2 && word.size() <= 9;
}

}  // namespace

std::vector<unsigned long> ParseImapSearch(std::string_view body) {
  std::vector<unsigned long> uids;
  for (std::string_view line : Lines(body)) {
    std::vector<std::string_view> words = Words(line);
    if (words.size() < 2 || words[0] != "*" || !Upper(words[1], "SEARCH")) continue;
    for (size_t i = 2; i < words.size(); ++i)
      if (auto n = Number(words[i]); n && *n > 0) uids.push_back(*n);
  }
  return uids;
}

std::optional<unsigned long> ParseUidValidity(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    size_t at = line.find("[UIDVALIDITY ");
    if (line.rfind("* OK", 0) != 0 || at == std::string::npos) continue;
    // 13 is the length of "[UIDVALIDITY ", so start is where the number begins.
    size_t start = at + 13, end = line.find(']', start);
    if (end == std::string::npos) continue;
    if (auto n = Number(std::string_view(line).substr(start, end - start))) return n;
  }
  return std::nullopt;
}

std::optional<unsigned long> ParseImapExists(const std::vector<std::string>& lines) {
  std::optional<unsigned long> exists;
  for (const std::string& line : lines) {
    std::vector<std::string_view> words = Words(line);
    if (words.size() == 3 && words[0] == "*" && Upper(words[2], "EXISTS"))
      if (auto n = Number(words[1])) exists = n;
  }
  return exists;
}

namespace {

// "UID 7" among the words from `from` on.
std::optional<unsigned long> UidAmong(const std::vector<std::string_view>& words, size_t from) {
  // The bound leaves room for the value after the word. Brackets stick to their neighbours, so
  // "(UID" and "7)" are stripped to "UID" and "7"; the first UID found decides, even when its
  // value is no number.
  for (size_t i = from; i + 1 < words.size(); ++i) {
    std::string_view word = words[i];
    while (!word.empty() && word.front() == '(') word.remove_prefix(1);
    if (!Upper(word, "UID")) continue;
    std::string_view value = words[i + 1];
    while (!value.empty() && value.back() == ')') value.remove_suffix(1);
    return Number(value);
  }
  return std::nullopt;
}

}  // namespace

ImapFetchAnswer ParseImapFetchAnswer(const std::vector<std::string>& lines) {
  ImapFetchAnswer answer;   // of the last FETCH line with a literal
  ImapFetchAnswer without;  // of a FETCH line without one (a flag's change), when none has one
  bool continues = false;   // the line after a literal holds the answer's further items
  for (const std::string& line : lines) {
    std::vector<std::string_view> words = Words(line);
    // The UID may follow the literal: after "* 2 FETCH (BODY[] {1234}" the line " UID 7)" gives 7.
    // A UID read before the literal is kept.
    if (continues && !answer.uid) answer.uid = UidAmong(words, 0);
    continues = false;
    if (words.size() < 3 || words[0] != "*" || !Upper(words[2], "FETCH")) continue;
    ImapFetchAnswer found;
    found.uid = UidAmong(words, 3);
    // The literal ends the line: "{1234}".
    std::string_view last = words.back();
    if (last.size() > 2 && last.front() == '{' && last.back() == '}')
      if (auto n = Number(last.substr(1, last.size() - 2))) found.literalSize = *n;
    // Both fields are replaced together below, so a UID is not paired with the size from another
    // FETCH line.
    continues = found.literalSize.has_value();
    (continues ? answer : without) = found;
  }
  return answer.literalSize ? answer : without;
}

std::vector<Pop3Item> ParsePop3Listing(std::string_view body) {
  std::vector<Pop3Item> items;
  for (std::string_view line : Lines(body)) {
    std::vector<std::string_view> words = Words(line);
    if (words.size() != 2) continue;
    auto n = Number(words[0]);
    // The cap keeps the cast to int in range. The "+OK" line and the closing "." fall out here or
    // at the word count.
    if (!n || *n == 0 || *n > 1000000000) continue;
    items.push_back({static_cast<int>(*n), std::string(words[1])});
  }
  return items;
}

std::string RefusalLine(MailProtocol protocol, const std::vector<std::string>& replies) {
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) {
    std::string_view line = *it;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    bool refusal = protocol == MailProtocol::Smtp   ? SmtpRefusal(line)
                   : protocol == MailProtocol::Imap ? ImapRefusal(line)
                                                    : Pop3Refusal(line);
    if (refusal) return std::string(line);
  }
  return "";
}

std::string RefusalCode(MailProtocol protocol, std::string_view refusal) {
  std::vector<std::string_view> words = Words(refusal);
  if (words.empty()) return "";
  switch (protocol) {
    case MailProtocol::Smtp: {
      // "550 5.1.1 Unknown" has the enhanced code in the second word; "550-5.1.1 Unknown" has it
      // in the first, from the fifth character on. Both give "550 5.1.1", while "550 Unknown"
      // gives "550".
      std::string code(words[0].substr(0, 3));
      std::string_view rest = words[0].size() > 4 ? words[0].substr(4) : std::string_view();
      if (rest.empty() && words.size() > 1) rest = words[1];
      if (EnhancedCode(rest)) code += " " + std::string(rest);
      return code;
    }
    case MailProtocol::Imap:
      return words.size() > 1 ? std::string(words[1]) : "";
    case MailProtocol::Pop3:
      return "-ERR";
  }
  return "";
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    // An LF that already has its CR is left alone, so mixed input gets no doubled CR: "a\nb\r\n"
    // becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

}  // namespace wpost
