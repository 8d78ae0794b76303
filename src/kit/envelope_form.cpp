/*
 * Maps the numbered fields of the envelope form to screen rows and draws the empty form. Drawing
 * and EnvelopeSpotOf share the row constants, so moving a part there moves both its blank field
 * and the place where it is typed.
 */
#include "kit/envelope_form.h"

#include "kit/form_frame.h"
#include "kit/screen.h"

namespace kit {

namespace {

constexpr int kToRow = 5;
constexpr int kCcRow = 12;
constexpr int kSubjectRow = 19;
constexpr int kAddressLength = 68;
constexpr int kSubjectLength = 55;

}  // namespace

EnvelopeSpot EnvelopeSpotOf(int field) {
  if (field < kEnvelopeFirstCc) return {kToRow + field, kAddressLength};
  // Field 8, the third CC line, lies on row 12 + 8 - 6 = 14.
  if (field < kEnvelopeSubject) return {kCcRow + field - kEnvelopeFirstCc, kAddressLength};
  return {kSubjectRow, kSubjectLength};
}

int NextEnvelopePart(int field) {
  // From field 3 this gives 6, from 8 it gives 12, and from 12 it wraps to 0.
  return field < kEnvelopeFirstCc   ? kEnvelopeFirstCc
         : field < kEnvelopeSubject ? kEnvelopeSubject
                                    : 0;
}

int EnvelopeFieldAbove(int field) {
  return field == 0 ? kEnvelopeSubject : field - 1;
}

void DrawEnvelopeForm(host::Host& host, std::string_view title, std::string_view keyLine,
                      std::string_view ownName, std::string_view hint) {
  DrawFormFrame(host, title, "ENVELOPE DATA", 21, keyLine);
  PrintAt(host, 4, 3, "From:  ", BrightWhite, Black);
  PrintAt(host, 4, kEnvelopeFieldCol, ownName, LightCyan, Black);
  PrintAt(host, kToRow, 3, "To:", BrightWhite, Black);
  PrintAt(host, kCcRow, 3, "CC:", BrightWhite, Black);
  PrintAt(host, kSubjectRow, 3, "Subj:", BrightWhite, Black);
  for (int line = 0; line < kEnvelopeAddressLines; ++line) {
    // One cell wider than the longest text, so the cursor still stands on the painted field after
    // the 68th character.
    PaintField(host, kToRow + line, kEnvelopeFieldCol, kAddressLength + 1);
    PaintField(host, kCcRow + line, kEnvelopeFieldCol, kAddressLength + 1);
  }
  PaintField(host, kSubjectRow, kEnvelopeFieldCol, kSubjectLength);
  PrintAt(host, 23, 3, hint, LightCyan, Black);
  host.display.SetColour(Black, White);
}

}  // namespace kit
