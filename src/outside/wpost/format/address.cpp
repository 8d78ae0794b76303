/*
 * Splits typed text into addresses and parses a single one with GMime. AddressSplitter carries its
 * quote, escape and nesting state from one Feed to the next, so the text may be cut anywhere;
 * Finish must follow the last Feed, or the last address is not counted. SplitAddressText does both
 * for a whole text.
 */
#include "outside/wpost/format/address.h"

#include <gmime/gmime.h>

#include "outside/wpost/format/gobject_ptr.h"
#include "outside/wpost/format/mime_library.h"

namespace wpost {

namespace {

constexpr size_t kLongestPiece = 16 * 1024;

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

void AddressSplitter::Feed(std::string_view text) {
  // A piece longer than any address is kept only in part: the counting goes on.
  auto add = [&](char c) {
    if (current_.size() < kLongestPiece) current_ += c;
  };
  for (char c : text) {
    // An escaped quote does not close the quoted string, so a comma after it still does not split.
    if (escaped_) {
      escaped_ = false;
      add(c);
      continue;
    }
    if (quoted_ && c == '\\') {
      escaped_ = true;
      add(c);
      continue;
    }
    if (c == '"') quoted_ = !quoted_;
    if (!quoted_) {
      if (c == '<') ++angle_;
      // A stray ">" is ignored; a depth below zero would stop later commas from splitting.
      if (c == '>' && angle_ > 0) --angle_;
      if (c == '(') ++comment_;
      if (c == ')' && comment_ > 0) --comment_;
      if ((c == ',' || c == ';') && angle_ == 0 && comment_ == 0) {
        Finish();
        continue;
      }
    }
    add(c);
  }
}

void AddressSplitter::Finish() {
  std::string piece = Trim(current_);
  current_.clear();
  // Empty pieces are not counted: "a,,b;" gives 2.
  if (piece.empty()) return;
  // Counts past the limit too: keeping 1 of three addresses still gives a count of 3.
  ++count_;
  if (kept_.size() < keep_) kept_.push_back(std::move(piece));
}

std::vector<std::string> SplitAddressText(std::string_view text) {
  AddressSplitter splitter;
  splitter.Feed(text);
  splitter.Finish();
  return splitter.Kept();
}

std::optional<Mailbox> ParseMailbox(std::string_view text) {
  InitMimeLibraries();
  ParserOptionsPtr options = LenientParserOptions();
  // GMime needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  GObjectPtr<InternetAddressList> list(internet_address_list_parse(options.get(), copy.c_str()));
  if (!list || internet_address_list_length(list.get()) != 1) return std::nullopt;
  InternetAddress* address = internet_address_list_get_address(list.get(), 0);
  // A group counts as one address in the list but is no mailbox.
  if (!INTERNET_ADDRESS_IS_MAILBOX(address)) return std::nullopt;
  const char* addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
  if (!addr || !*addr) return std::nullopt;
  const char* name = internet_address_get_name(address);
  return Mailbox{name ? name : "", addr};
}

}  // namespace wpost
