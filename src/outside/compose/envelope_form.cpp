#include "outside/compose/envelope_form.h"

#include "kit/address_list.h"
#include "kit/fields.h"
#include "kit/filing_notices.h"
#include "kit/form_frame.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "mailstore/address_book.h"

namespace compose {

namespace {

constexpr int kFieldCol = 10;
constexpr int kFirstCc =
    mailstore::kEnvelopeLines; // fields 0-5 are To, 6-11 CC, 12 Subj
constexpr int kSubj = 2 * mailstore::kEnvelopeLines;
constexpr int kFieldCount = kSubj + 1;

struct FieldPlace {
  std::string *text;
  int row;
  int maxLength;
};

FieldPlace PlaceOf(mailstore::ForwardEnvelopeFields &f, int field) {
  if (field < kFirstCc)
    return {&f.to[field], 5 + field, 68};
  if (field < kSubj)
    return {&f.cc[field - kFirstCc], 12 + field - kFirstCc, 68};
  return {&f.subject, 19, 55};
}

void DrawForm(host::Host &host, const std::string &ownName) {
  kit::DrawFormFrame(
      host, "COMPOSE A WIREPOST MESSAGE", "ENVELOPE DATA", 21,
      kit::KeyLine("[F2] WRITE THE MESSAGE TEXT   [F3] ATTACH FILES",
                   "[F10] EXIT/CANCEL"));
  kit::PrintAt(host, 4, 3, "From:  ", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 4, 10, ownName, kit::kLightCyan, kit::kBlack);
  kit::PrintAt(host, 5, 3, "To:", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 12, 3, "CC:", kit::kBrightWhite, kit::kBlack);
  kit::PrintAt(host, 19, 3, "Subj:", kit::kBrightWhite, kit::kBlack);
  for (int row = 5; row <= 10; ++row)
    kit::PaintField(host, row, kFieldCol, 69);
  for (int row = 12; row <= 17; ++row)
    kit::PaintField(host, row, kFieldCol, 69);
  kit::PaintField(host, 19, kFieldCol, 55);
  kit::PrintAt(
      host, 23, 3,
      "TAB: next part   UP: line above   ENTER: next line   F4: address book",
      kit::kLightCyan, kit::kBlack);
  host.display.SetColour(kit::kBlack, kit::kWhite);
}

// The texts typed so far (or kept from the last message), back in their fields.
void ShowFields(host::Host &host, mailstore::ForwardEnvelopeFields &fields) {
  for (int field = 0; field < kFieldCount; ++field) {
    FieldPlace place = PlaceOf(fields, field);
    kit::PrintAt(host, place.row, kFieldCol,
                 place.text->substr(0, place.maxLength), kit::kBlack,
                 kit::kWhite);
  }
}

// F4 in a To or CC line: the address list; the line gets the address chosen.
void ChooseAddress(host::Host &host, const std::string &dataPath,
                   std::string &line, int maxLength) {
  const mailstore::OfferedAddresses offered =
      mailstore::AddressesOffered(host.fs, dataPath, host.settings.aliasFile);
  std::vector<kit::ListedAddress> listed;
  for (const mailstore::BookEntry &entry : offered.entries)
    if (auto shown = kit::ListedFromUtf8(entry.name, entry.address))
      listed.push_back(*shown);
  if (auto text = kit::PickAddress(
          host, listed, line, static_cast<size_t>(maxLength), offered.problem))
    line = *text;
}

void TrimTrailingBlanks(std::string &text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
}

} // namespace

std::optional<mailstore::ForwardEnvelopeFields>
EnvelopeForm(host::Host &host, const std::string &ownName,
             const std::string &dataPath,
             const std::optional<mailstore::ForwardEnvelopeFields> &kept,
             const std::function<std::string()> &attach) {
  mailstore::ForwardEnvelopeFields fields =
      kept.value_or(mailstore::ForwardEnvelopeFields{});
  DrawForm(host, ownName);
  if (kept) {
    // Short enough for the missing-recipient notice on the same row to cover
    // it.
    ShowFields(host, fields);
    kit::PrintAt(host, 22, 1, "ENVELOPE KEPT FROM YOUR LAST MESSAGE.",
                 kit::kYellow, kit::kBlack);
    host.display.SetColour(kit::kBlack, kit::kWhite);
  }
  int field = 0;
  for (;;) {
    FieldPlace place = PlaceOf(fields, field);
    const bool addresses = field < kSubj;
    const kit::FieldExit exit =
        kit::EditField(host, kit::Program::Wirepost, place.row, kFieldCol,
                       place.maxLength, false, *place.text, addresses);
    TrimTrailingBlanks(*place.text);
    if (exit == kit::FieldExit::kTab) {
      field = field < kFirstCc ? kFirstCc : field < kSubj ? kSubj : 0;
    } else if (exit == kit::FieldExit::kF10) {
      host.display.SetColour(kit::kBrightWhite, kit::kBlack);
      return std::nullopt;
    } else if (exit == kit::FieldExit::kUp) {
      field = field == 0 ? kSubj : field - 1;
    } else if (exit == kit::FieldExit::kF2) {
      if (!fields.to[0].empty())
        return fields;
      kit::MissingRecipientNotice(host);
      field = 0;
    } else if (exit == kit::FieldExit::kF3 && attach) {
      const std::string attached = attach();
      DrawForm(host, ownName);
      ShowFields(host, fields);
      kit::PrintAt(host, 20, 3, attached.substr(0, 76), kit::kLightCyan,
                   kit::kBlack);
      host.display.SetColour(kit::kBlack, kit::kWhite);
    } else if (exit == kit::FieldExit::kF4) {
      ChooseAddress(host, dataPath, *place.text, place.maxLength);
    } else if (exit == kit::FieldExit::kF1) {
      host.Beep(); // no help page of its own; the hint line says what the keys
                   // do
    } else if (field == 0 && fields.to[0].empty()) {
      host.Beep(); // the first To line may not be left empty
    } else {
      field = (field + 1) % kFieldCount;
    }
  }
}

} // namespace compose
