#include <string>

#include "boxer/boxes/boxes.h"
#include "boxer/error_handler.h"
#include "kit/params.h"
#include "kit/screen.h"

namespace boxer {
namespace {

constexpr int kWrapAt = 1000;  // out-box numbers run 0..999
constexpr int kRetryLimit = 50;

// The value of the digits at the start of the counter, leading blanks skipped; 0 when there
// are none. Any value of four or more digits counts as 1000, so no text can overflow it.
int CounterValue(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value >= kWrapAt) return kWrapAt;
  }
  return value;
}

std::string ThreeDigits(int number) {
  std::string digits = std::to_string(number);
  return std::string(3 - digits.size(), '0') + digits;
}

void RewriteParameters(BoxerState& state) {
  AtLocation(Location::WriteParameterFile, [&] {
    kit::RewriteParameterFile(state.host, state.record.SystemPath, state.params,
                              state.record.SystemDrive);
  });
}

// Opens the candidate without truncation (creating it empty when missing) and takes its length.
long long CandidateLength(BoxerState& state) {
  return AtLocation(Location::OpenOutCandidate, [&] {
    auto file = state.host.fs.Open(state.out.OutFilePath, host::OpenMode::Update);
    long long length = file->Length();
    file->Close();
    return length;
  });
}

void ShowRenaming(host::Host& host) {
  auto& d = host.display;
  d.SetColour(kit::kYellow, kit::kBlack);
  d.Clear();
  d.Locate(1, 1);
  d.Print("RENAMING FILE...    PLEASE WAIT.");
  d.SetColour(kit::kBrightWhite, kit::kBlack);
  host.screen.Present(d);  // the next screen follows before any key is read
}

[[noreturn]] void UnableToRename(host::Host& host) {
  auto& d = host.display;
  d.SetColour(kit::kBrightWhite, kit::kBlack);
  d.Clear();
  kit::PrintAt(host, 1, 1, "UNABLE TO RENAME FILE....", 15, 0);
  kit::PrintAt(host, 2, 1, "USE THE ELECTRONIC FILING SYSTEM TO FILE OR PURGE YOUR MESSAGES.", 15,
               0);
  kit::PrintAt(host, 4, 1, "PRESS ", 15, 0);
  kit::PrintColoured(host, "SPACE BAR", 0, 7);
  kit::PrintColoured(host, " TO CONTINUE...", 15, 0);
  while (host.ReadKey() != " ") {
  }
  throw GoTo{Screen::Reader};
}

}  // namespace

void AllocateOutName(BoxerState& state, bool recomputeOnly) {
  auto& out = state.out;
  out.recomputeOnly = recomputeOnly;
  out.currentNumber = CounterValue(state.params.Line(kit::param::kOutCounter));
  for (;;) {
    if (out.currentNumber >= kWrapAt) out.currentNumber = 0;
    out.threeDigits = ThreeDigits(out.currentNumber);
    state.record.OutFileName = "OUT." + out.threeDigits;
    out.OutFilePath = state.record.DataPath + "\\OUT.BOX\\OUT." + out.threeDigits;
    if (out.recomputeOnly) {
      out.recomputeOnly = false;
      return;
    }
    // Taken is decided by length: an empty file left by an abandoned message is used again.
    if (CandidateLength(state) == 0) {
      state.params.SetLine(kit::param::kOutCounter, kit::NumberText(out.currentNumber));
      RewriteParameters(state);
      return;
    }
    ShowRenaming(state.host);
    if (out.RenameRetryCount > kRetryLimit) UnableToRename(state.host);
    ++out.RenameRetryCount;
    ++out.currentNumber;
  }
}

void AdvanceOutCounter(BoxerState& state) {
  ++state.out.currentNumber;
  state.params.SetLine(kit::param::kOutCounter, kit::NumberText(state.out.currentNumber));
  RewriteParameters(state);
}

}  // namespace boxer
