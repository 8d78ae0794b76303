// F3 in the reader: the "ENVELOPE DATA" form of a forwarded message. The out-box file is
// reserved first; the form ends in the envelope written there, or in the reader when the
// user cancels.
#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/message_actions.h"
#include "kit/envelope_form.h"
#include "kit/fields.h"
#include "kit/filing_notices.h"
#include "kit/help.h"
#include "kit/screen.h"
#include "mailstore/address_book.h"
#include "mailstore/forward_envelope.h"
#include "mailstore/message_files.h"

namespace boxer {

namespace {

void DrawForm(BoxerState& state) {
  kit::DrawEnvelopeForm(
      state.host, "FORWARD A WIREPOST MESSAGE",
      "[F1] HELP   [F2] NEXT SCREEN                                [F10] EXIT/CANCEL",
      state.params.Line(kit::param::kUserName), "F4 in a To or CC line: the address book");
}

}  // namespace

void DeleteForwardFile(BoxerState& state, const std::string& path) {
  try {
    mailstore::DeleteMessage(state.host.fs, state.record.dataPath, path);
  } catch (const host::DosError& e) {
    // Already gone is what the cancel wants.
    if (e.code != host::dos::kFileNotFound)
      throw GoTo{ErrorHandler(state, e.code, Location::ForwardWriteEnvelope)};
  }
}

Screen ForwardMessage(BoxerState& state) {
  auto& host = state.host;
  CloseMessageChannel(state);
  AllocateOutName(state, false);
  const std::string forwardPath = state.out.outFilePath;
  const std::string sourcePath = state.reader.messagePath;

  mailstore::ForwardEnvelopeFields fields;
  DrawForm(state);
  int field = 0;
  for (;;) {
    const kit::EnvelopeSpot spot = kit::EnvelopeSpotOf(field);
    std::string& text = kit::EnvelopeText(fields, field);
    const bool addresses = field < kit::kEnvelopeSubject;
    const kit::FieldExit exit =
        kit::EditField(host, kit::Program::Boxer, spot.row, kit::kEnvelopeFieldCol, spot.maxLength,
                       false, text, addresses);
    if (exit == kit::FieldExit::Tab) {
      field = kit::NextEnvelopePart(field);
    } else if (exit == kit::FieldExit::F1) {
      host.display.SetColour(kit::BrightWhite, kit::Black);
      try {
        kit::ShowHelp(host, kit::Program::Boxer, state.record.systemPath, "9");
      } catch (const host::DosError& e) {
        return ErrorHandler(state, e.code, Location::ShowHelp);
      }
      host.display.Clear();
      fields = mailstore::ForwardEnvelopeFields{};
      DrawForm(state);
      field = 0;
    } else if (exit == kit::FieldExit::F10) {
      host.display.SetColour(kit::BrightWhite, kit::Black);
      DeleteForwardFile(state, forwardPath);
      return Screen::Reader;
    } else if (exit == kit::FieldExit::Up) {
      field = kit::EnvelopeFieldAbove(field);
    } else if (exit == kit::FieldExit::F4) {
      kit::ChooseEnvelopeAddress(
          host,
          mailstore::AddressesOffered(host.fs, state.record.dataPath, host.settings.aliasFile),
          text, spot.maxLength);
    } else if (exit == kit::FieldExit::F2) {  // the end of the form
      if (fields.to[0].empty()) {
        kit::MissingRecipientNotice(host);
        field = 0;
      } else {
        return WriteForwardEnvelope(state, fields, forwardPath, sourcePath);
      }
    } else if (field == 0 && fields.to[0].empty()) {
      host.Beep();  // the first To line may not be left empty
    } else {
      field = (field + 1) % kit::kEnvelopeFieldCount;
    }
  }
}

}  // namespace boxer
