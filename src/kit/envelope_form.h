// The "ENVELOPE DATA" form that COMPOSE and the reader's forward share: the From line, six To
// lines, six CC lines and the subject, in one frame. Each program runs its own keys over it;
// this is where the fields lie and how the form is drawn.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "kit/address_list.h"

namespace kit {

inline constexpr int kEnvelopeFieldCol = 10;
inline constexpr int kEnvelopeAddressLines = 6;  // each of To and CC
// Fields 0-5 are To, 6-11 CC, 12 the subject.
inline constexpr int kEnvelopeFirstCc = kEnvelopeAddressLines;
inline constexpr int kEnvelopeSubject = 2 * kEnvelopeAddressLines;
inline constexpr int kEnvelopeFieldCount = kEnvelopeSubject + 1;

// Where a field is typed: its row (in column kEnvelopeFieldCol) and its longest text.
struct EnvelopeSpot {
  int row;
  int maxLength;
};
EnvelopeSpot EnvelopeSpotOf(int field);

// TAB: the first line of the next part (To, CC, subject, then To again).
int NextEnvelopePart(int field);
// UP: the line above (from the first To line to the subject).
int EnvelopeFieldAbove(int field);

// The text of a field in an envelope held as `to`, `cc` (kEnvelopeAddressLines lines each) and
// `subject`.
template <class Envelope>
std::string& EnvelopeText(Envelope& envelope, int field) {
  static_assert(std::tuple_size_v<decltype(envelope.to)> == kEnvelopeAddressLines);
  static_assert(std::tuple_size_v<decltype(envelope.cc)> == kEnvelopeAddressLines);
  if (field < kEnvelopeFirstCc) return envelope.to[field];
  if (field < kEnvelopeSubject) return envelope.cc[field - kEnvelopeFirstCc];
  return envelope.subject;
}

// Clears the screen and draws the form with its title, key line (row 25) and hint (row 23),
// the fields blank; ends in the fields' colours.
void DrawEnvelopeForm(host::Host& host, std::string_view title, std::string_view keyLine,
                      std::string_view ownName, std::string_view hint);

// F4 in a To or CC line: the address list over `offered` (the book's entries, each with a
// UTF-8 name and address, and the problem met reading it, if any); the line gets the address
// chosen.
template <class Offered>
void ChooseEnvelopeAddress(host::Host& host, const Offered& offered, std::string& line,
                           int maxLength) {
  std::vector<ListedAddress> listed;
  for (const auto& entry : offered.entries)
    if (auto shown = ListedFromUtf8(entry.name, entry.address)) listed.push_back(*shown);
  if (auto text = PickAddress(host, listed, line, static_cast<size_t>(maxLength), offered.problem))
    line = *text;
}

}  // namespace kit
