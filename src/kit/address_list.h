// The address list of the envelope forms: F4 in a To or CC line shows the addresses of the
// book, narrowed to those holding what the user types, and ENTER puts the chosen one into the
// line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace kit {

// One address as the list shows it and the field takes it, in the PC character set.
struct ListedAddress {
  std::string name;       // as shown; '?' where the PC set has no character for one
  std::string address;    // shown and taken exactly
  bool nameExact = true;  // the PC set shows the name as it is, so it may go into the field
};

// The entry of a name and address in UTF-8. Nothing when the PC set cannot hold the address
// exactly (it would not be the same address in the envelope).
std::optional<ListedAddress> ListedFromUtf8(std::string_view name, std::string_view address);

// The positions in `all` of the entries whose name or address holds `typed`, capitals and
// small letters alike; every position when nothing is typed.
std::vector<size_t> MatchingAddresses(const std::vector<ListedAddress>& all,
                                      std::string_view typed);

// The field's text with the address put in: "Name <address>" (the name quoted when it holds
// a character that ends or quotes an address), or the address alone when the name may not go
// or does not fit; after ", " when the field holds text already (after a blank when it ends
// with a comma). Nothing when even the address alone does not fit in maxLength.
std::optional<std::string> FieldWithAddress(std::string_view field, const ListedAddress& entry,
                                            size_t maxLength);

// The list itself, over the whole screen, which it gives back as it was when it closes. Typed
// characters narrow it (BACKSPACE takes one back, DEL all), UP and DOWN, PGUP and PGDN
// choose; ENTER returns the field's new text (FieldWithAddress), or beeps when it does not
// fit; F10 or ESC return nothing. `note` (a problem reading the book) is shown on row 23.
std::optional<std::string> PickAddress(host::Host& host, const std::vector<ListedAddress>& all,
                                       std::string_view field, size_t maxLength,
                                       std::string_view note = {});

}  // namespace kit
