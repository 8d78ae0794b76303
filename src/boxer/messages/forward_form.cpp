// F3 in the reader: the "ENVELOPE DATA" form of a forwarded message. The out-box file is
// reserved first; the form ends in the envelope written there, or in the reader when the
// user cancels.
#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "boxer/messages/forward.h"
#include "boxer/messages/message_actions.h"
#include "kit/address_list.h"
#include "kit/fields.h"
#include "kit/filing_notices.h"
#include "kit/help.h"
#include "kit/screen.h"
#include "mailstore/address_book.h"
#include "mailstore/forward_envelope.h"
#include "mailstore/message_files.h"

namespace boxer {

namespace {

constexpr int kFieldCol = 10;
constexpr int kFirstCc = mailstore::kEnvelopeLines;  // fields 0-5 are To, 6-11 CC, 12 Subj
constexpr int kSubj = 2 * mailstore::kEnvelopeLines;
constexpr int kFieldCount = kSubj + 1;

struct FieldPlace {
  std::string* text;
  int row;
  int maxLength;
};

FieldPlace PlaceOf(mailstore::ForwardEnvelopeFields& f, int field) {
  if (field < kFirstCc) return {&f.to[field], 5 + field, 68};
  if (field < kSubj) return {&f.cc[field - kFirstCc], 12 + field - kFirstCc, 68};
  return {&f.subject, 19, 55};
}

void DrawForm(BoxerState& state) {
  auto& host = state.host;
  auto& d = host.display;
  d.SetColour(kit::kYellow, kit::kBlack);
  d.Clear();
  const std::string rule = kit::DoubleRule(77);
  kit::PrintAt(host, 3, 1, "\xC9" + rule + "\xBB", kit::kYellow, kit::kBlack);
  for (int row = 4; row <= 20; ++row) {
    kit::PrintAt(host, row, 1, "\xBA", kit::kYellow, kit::kBlack);
    kit::PrintAt(host, row, 79, "\xBA", kit::kYellow, kit::kBlack);
  }
  kit::PrintAt(host, 21, 1, "\xC8" + rule + "\xBC", kit::kYellow, kit::kBlack);
  kit::PrintAt(host, 1, 28, "FORWARD A WIREPOST MESSAGE", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 3, 3, "ENVELOPE DATA", kit::kBlack, kit::kWhite);
  kit::PrintAt(host, 25, 1,
               "[F1] HELP   [F2] NEXT SCREEN                                [F10] EXIT/CANCEL",
               kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 4, 3, "From:  ", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 4, 10, state.params.Line(kit::param::kUserName), kit::kLightCyan, kit::kBlack);
  kit::PrintAt(host, 5, 3, "To:", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 12, 3, "CC:", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 19, 3, "Subj:", kit::kBrightWhite, kit::kBlack);
  constexpr kit::Attribute kFieldAttribute{kit::kBlack, kit::kWhite};
  const std::string field(69, ' ');
  for (int row = 5; row <= 10; ++row)
    kit::WriteTextAt(host, field, row, kFieldCol, kFieldAttribute);
  for (int row = 12; row <= 17; ++row)
    kit::WriteTextAt(host, field, row, kFieldCol, kFieldAttribute);
  kit::WriteTextAt(host, std::string(55, ' '), 19, kFieldCol, kFieldAttribute);
  kit::PrintAt(host, 23, 3, "F4 in a To or CC line: the address book", kit::kLightCyan,
               kit::kBlack);
  d.SetColour(kit::kBlack, kit::kWhite);
}

// F4 in a To or CC line: the address list; the line gets the address chosen.
void ChooseAddress(BoxerState& state, std::string& line, int maxLength) {
  auto& host = state.host;
  const mailstore::OfferedAddresses offered =
      mailstore::AddressesOffered(host.fs, state.record.DataPath, host.settings.aliasFile);
  std::vector<kit::ListedAddress> listed;
  for (const mailstore::BookEntry& entry : offered.entries)
    if (auto shown = kit::ListedFromUtf8(entry.name, entry.address)) listed.push_back(*shown);
  if (auto text =
          kit::PickAddress(host, listed, line, static_cast<size_t>(maxLength), offered.problem))
    line = *text;
}

}  // namespace

void DeleteForwardFile(BoxerState& state, const std::string& path) {
  try {
    mailstore::DeleteMessage(state.host.fs, state.record.DataPath, path);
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
  const std::string forwardPath = state.out.OutFilePath;
  const std::string sourcePath = state.reader.messagePath;

  mailstore::ForwardEnvelopeFields fields;
  DrawForm(state);
  int field = 0;
  for (;;) {
    FieldPlace place = PlaceOf(fields, field);
    const bool addresses = field < kSubj;
    const kit::FieldExit exit = kit::EditField(host, kit::Program::Boxer, place.row, kFieldCol,
                                               place.maxLength, false, *place.text, addresses);
    if (exit == kit::FieldExit::kTab) {
      field = field < kFirstCc ? kFirstCc : field < kSubj ? kSubj : 0;
    } else if (exit == kit::FieldExit::kF1) {
      host.display.SetColour(kit::kBrightWhite, kit::kBlack);
      try {
        kit::ShowHelp(host, kit::Program::Boxer, state.record.SystemPath, "9");
      } catch (const host::DosError& e) {
        return ErrorHandler(state, e.code, Location::ShowHelp);
      }
      host.display.Clear();
      fields = mailstore::ForwardEnvelopeFields{};
      DrawForm(state);
      field = 0;
    } else if (exit == kit::FieldExit::kF10) {
      host.display.SetColour(kit::kBrightWhite, kit::kBlack);
      DeleteForwardFile(state, forwardPath);
      return Screen::Reader;
    } else if (exit == kit::FieldExit::kUp) {
      field = field == 0 ? kSubj : field - 1;
    } else if (exit == kit::FieldExit::kF4) {
      ChooseAddress(state, *place.text, place.maxLength);
    } else if (exit == kit::FieldExit::kF2) {  // the end of the form
      if (fields.to[0].empty()) {
        kit::MissingRecipientNotice(host);
        field = 0;
      } else {
        return WriteForwardEnvelope(state, fields, forwardPath, sourcePath);
      }
    } else if (field == 0 && fields.to[0].empty()) {
      host.Beep();  // the first To line may not be left empty
    } else {
      field = (field + 1) % kFieldCount;
    }
  }
}

}  // namespace boxer
