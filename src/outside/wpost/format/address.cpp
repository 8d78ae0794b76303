#include "outside/wpost/format/address.h"

#include <gmime/gmime.h>

#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::vector<std::string> SplitAddressText(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  bool quoted = false;
  int angle = 0, comment = 0;
  auto finish = [&] {
    std::string piece = Trim(current);
    if (!piece.empty()) pieces.push_back(piece);
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted && c == '\\' && i + 1 < text.size()) {
      current += c;
      current += text[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted) {
      if (c == '<') ++angle;
      if (c == '>' && angle > 0) --angle;
      if (c == '(') ++comment;
      if (c == ')' && comment > 0) --comment;
      if ((c == ',' || c == ';') && angle == 0 && comment == 0) {
        finish();
        continue;
      }
    }
    current += c;
  }
  finish();
  return pieces;
}

std::optional<Mailbox> ParseMailbox(std::string_view text) {
  InitMimeLibraries();
  ParserOptionsPtr options = LenientParserOptions();
  std::string copy(text);
  GObjectPtr<InternetAddressList> list(internet_address_list_parse(options.get(), copy.c_str()));
  if (!list || internet_address_list_length(list.get()) != 1) return std::nullopt;
  InternetAddress* address = internet_address_list_get_address(list.get(), 0);
  if (!INTERNET_ADDRESS_IS_MAILBOX(address)) return std::nullopt;
  const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
  if (!addr || !*addr) return std::nullopt;
  const char* name = internet_address_get_name(address);
  return Mailbox{name ? name : "", addr};
}

}  // namespace wpost
