// The envelope of a forwarded message, built from the lines of the envelope form.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace mailstore {

inline constexpr int kEnvelopeLines = 6;  // To and CC lines on the form

struct ForwardEnvelopeFields {
  std::array<std::string, kEnvelopeLines> to;
  std::array<std::string, kEnvelopeLines> cc;
  std::string subject;
};

// "From:   " to "Text: ". A line of a field gets a "," when it has none and the next line of
// the field is not empty; the sixth line loses one trailing ",". The CC field is written only
// when one of its first two lines is filled.
std::vector<std::string> ForwardEnvelope(const ForwardEnvelopeFields& fields,
                                         const std::string& ownName);

}  // namespace mailstore
