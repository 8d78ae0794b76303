/*
 * Runs the form in which the user fills in the recipients and subject of a new message.
 * EnvelopeForm keeps one set of fields and a current field index, lets kit::EditField change that
 * field's text in place, and uses the key that ended the edit to pick the next step. Only F2 with
 * a first recipient, or F10, leaves the loop. F3 hands the screen to the attach callback, after
 * which DrawForm and ShowFields rebuild it from the fields.
 */
#include "outside/compose/envelope_form.h"

#include "kit/envelope_form.h"
#include "kit/fields.h"
#include "kit/filing_notices.h"
#include "kit/form_frame.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "mailstore/address_book.h"

namespace compose {

namespace {

void DrawForm(host::Host& host, const std::string& ownName) {
  kit::DrawEnvelopeForm(
      host, "COMPOSE A WIREPOST MESSAGE",
      kit::KeyLine("[F2] WRITE THE MESSAGE TEXT   [F3] ATTACH FILES", "[F10] EXIT/CANCEL"), ownName,
      "TAB: next part   UP: line above   ENTER: next line   F4: address book");
}

// The texts typed so far (or kept from the last message), back in their fields.
void ShowFields(host::Host& host, mailstore::ForwardEnvelopeFields& fields) {
  for (int field = 0; field < kit::kEnvelopeFieldCount; ++field) {
    const kit::EnvelopeSpot spot = kit::EnvelopeSpotOf(field);
    // Each text is cut to its field's length, so an overlong kept one cannot run past the field on
    // screen; the stored text is not shortened here.
    kit::PrintAt(host, spot.row, kit::kEnvelopeFieldCol,
                 kit::EnvelopeText(fields, field).substr(0, spot.maxLength), kit::Black,
                 kit::White);
  }
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::optional<mailstore::ForwardEnvelopeFields> EnvelopeForm(
    host::Host& host, const std::string& ownName, const std::string& dataPath,
    const std::optional<mailstore::ForwardEnvelopeFields>& kept,
    const std::function<std::string()>& attach) {
  // Works on a copy of the kept envelope, or on empty fields when there is none, so cancelling
  // leaves the caller's kept one as it was.
  mailstore::ForwardEnvelopeFields fields = kept.value_or(mailstore::ForwardEnvelopeFields{});
  DrawForm(host, ownName);
  if (kept) {
    // Short enough for the missing-recipient notice on the same row to cover it.
    ShowFields(host, fields);
    kit::PrintAt(host, 22, 1, "ENVELOPE KEPT FROM YOUR LAST MESSAGE.", kit::Yellow, kit::Black);
    host.display.SetColour(kit::Black, kit::White);
  }
  int field = 0;
  for (;;) {
    const kit::EnvelopeSpot spot = kit::EnvelopeSpotOf(field);
    // A reference into fields, so whatever is typed or chosen is stored at once and survives
    // moving between fields and redrawing.
    std::string& text = kit::EnvelopeText(fields, field);
    // Fields numbered below the subject are the To and CC lines; EditField is told which kind it
    // is editing.
    const bool addresses = field < kit::kEnvelopeSubject;
    const kit::FieldExit exit =
        kit::EditField(host, kit::Program::Wirepost, spot.row, kit::kEnvelopeFieldCol,
                       spot.maxLength, false, text, addresses);
    // Done before the key is looked at, so a first To line holding only blanks counts as empty in
    // the tests below.
    TrimTrailingBlanks(text);
    if (exit == kit::FieldExit::Tab) {
      field = kit::NextEnvelopePart(field);
    } else if (exit == kit::FieldExit::F10) {
      host.display.SetColour(kit::BrightWhite, kit::Black);
      return std::nullopt;
    } else if (exit == kit::FieldExit::Up) {
      field = kit::EnvelopeFieldAbove(field);
    } else if (exit == kit::FieldExit::F2) {
      // Only the first To line is tested: a recipient typed on the second line alone does not
      // count, and the cursor is sent back to field 0.
      if (!fields.to[0].empty()) return fields;
      kit::MissingRecipientNotice(host);
      field = 0;
    } else if (exit == kit::FieldExit::F3 && attach) {
      // The callback draws its own screen, so the form and the typed texts must be put back
      // afterwards. The field index is untouched, and editing resumes where it was.
      const std::string attached = attach();
      DrawForm(host, ownName);
      ShowFields(host, fields);
      // Cut to 76 characters, which from column 3 end at column 78; a long list of names is
      // shortened on screen only.
      kit::PrintAt(host, 20, 3, attached.substr(0, 76), kit::LightCyan, kit::Black);
      host.display.SetColour(kit::Black, kit::White);
    } else if (exit == kit::FieldExit::F4) {
      kit::ChooseEnvelopeAddress(
          host, mailstore::AddressesOffered(host.fs, dataPath, host.settings.aliasFile), text,
          spot.maxLength);
    } else if (exit == kit::FieldExit::F1) {
      host.Beep();  // no help page of its own; the hint line says what the keys do
    } else if (field == 0 && fields.to[0].empty()) {
      host.Beep();  // the first To line may not be left empty
    } else {
      // The modulo takes Enter on the last field back to field 0; the envelope is finished with
      // F2, not by reaching the end.
      field = (field + 1) % kit::kEnvelopeFieldCount;
    }
  }
}

}  // namespace compose
