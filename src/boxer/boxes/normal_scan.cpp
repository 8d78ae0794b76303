#include <string>

#include "boxer/boxes/box_actions.h"
#include "boxer/boxes/boxes.h"
#include "boxer/boxes/message_pager.h"
#include "boxer/boxes/scan_format.h"
#include "boxer/boxes/scan_table.h"
#include "boxer/error_handler.h"
#include "boxer/messages/envelope.h"
#include "kit/screen.h"

namespace boxer {
namespace {

constexpr int kValueWidth = 30;

struct Envelope {
  std::string name;
  std::string subject;
};

// Reads the message's lines up to its first "Subj: " line: the last name line before it gives
// the name. Lines are taken whole whatever their bytes or length.
Envelope ReadEnvelope(BoxerState& state, int n, std::string_view nameLabel) {
  Envelope envelope;
  AtLocation(Location::OpenScanMessage, [&] {
    auto file = state.host.fs.Open(state.MessagePathOf(n), host::OpenMode::Input);
    std::string line;
    while (file->ReadLine(line)) {
      if (HasLabel(line, nameLabel)) envelope.name = LabelValue(line, kValueWidth);
      if (HasLabel(line, kSubjMark)) {
        envelope.subject = LabelValue(line, kValueWidth);
        break;
      }
    }
    file->Close();
  });
  return envelope;
}

std::string NormalRow(BoxerState& state, int n, const Envelope& envelope, bool printer) {
  host::DirFields entry = DecodeEntryRecord(state.scan.EntryRecords[n]);
  return LeftIn(BlankNumber(n), 8) + LeftIn(envelope.name, 16) + (printer ? "" : " ") +
         RecordDate(entry) + "   " + LeftIn(envelope.subject, 30) +
         RightIn(WithCommas(entry.size), 11) + "  ";
}

}  // namespace

Screen NormalScan(BoxerState& state) {
  auto& scan = state.scan;
  auto& d = state.host.display;
  const bool printing = PrintingScanTable(state);
  scan.ScanTitle = "NORMAL SCAN OF " + DisplayName(state.record.BoxName);
  d.SetBorder(kit::kBlack);
  scan.ScanPattern = state.BoxPattern();
  if (printing) PrintPreface(state, "NORMAL SCAN");
  ScanDirectory(state);

  d.Locate(3, 1);
  const std::string& box = state.record.BoxName;
  const std::string label = box == "OUT.BOX" || box == "SENT.BOX" ? "To  " : "From";
  if (printing) {
    PrintScanLine(state, "Scan #  " + label +
                             "             Date      Subject                               Size");
  } else {
    d.SetColour(kit::kYellow, kit::kBlack);
    d.Print(
        "Scan #  " + label + "              Date      Subject                              Size",
        true);
    d.Print(kit::DoubleRule(79), true);
    d.SetColour(kit::kBrightWhite, kit::kBlack);
  }
  const std::string_view nameLabel = label == "From" ? kFromMark : kToMark;
  for (int n = 1; n <= scan.EntryCount; ++n) {
    Envelope envelope = ReadEnvelope(state, n, nameLabel);
    if (printing) {
      PrintScanLine(state, NormalRow(state, n, envelope, true));
    } else {
      d.Print(NormalRow(state, n, envelope, false), true);
      CountScreenRow(state);
    }
  }
  return EndScanTable(state);
}

}  // namespace boxer
