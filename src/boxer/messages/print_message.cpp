// Printing a message: a short heading, the message line by line, and a form feed. F10 stops
// the print at once; Esc as the last key polled stops a "Print all Messages" run.
#include <string>

#include "boxer/error_handler.h"
#include "boxer/messages/messages.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace boxer {

namespace {

constexpr std::size_t kPrinterWidth = 233;
constexpr std::size_t kTimeColumn = 43;

// The printer number: PrinterPort, or line 3 of the parameter file when it is not set.
std::string PrinterNumber(const BoxerState& state) {
  std::string number = state.record.printerPort;
  number.erase(0, number.find_first_not_of(' '));
  if (number.empty()) number = state.params.Line(kit::param::kPrinterNumber);
  return number;
}

// A line wider than the printer goes on on the next printed line, so nothing is cut off.
void PrintLine(host::DosFile& printer, const std::string& line) {
  if (line.size() <= kPrinterWidth) {
    printer.WriteLine(line);
    return;
  }
  for (std::size_t at = 0; at < line.size(); at += kPrinterWidth)
    printer.WriteLine(std::string_view(line).substr(at, kPrinterWidth));
}

void PrintHeading(BoxerState& state, const std::string& name) {
  auto& printer = *state.printer;
  const std::string hyphens(60, '-');
  std::string dateLine = " DATE: " + state.host.clock.Date();
  dateLine.resize(kTimeColumn - 1, ' ');
  dateLine += "TIME: " + state.host.clock.Time();
  printer.WriteLine(hyphens);
  printer.WriteLine(" " + name);
  printer.WriteLine(dateLine);
  printer.WriteLine(hyphens);
  for (int i = 0; i < 4; ++i) printer.WriteLine("");
}

// Closes the printer so that the job goes out now, not at the next print.
void ClosePrinter(BoxerState& state) {
  if (state.printer) state.printer->Close();
  state.printer.reset();
}

}  // namespace

void OpenPrinter(BoxerState& state) {
  if (state.printer) {
    try {
      state.printer->Close();
    } catch (const host::DosError&) {
      // The old job is closed either way; the new one is what matters.
    }
    state.printer.reset();
  }
  try {
    state.printer = state.host.fs.Open("LPT" + PrinterNumber(state) + ":", host::OpenMode::Output);
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, Location::OpenPrinter)};
  }
}

bool PrintMessage(BoxerState& state, int n) {
  auto& host = state.host;
  const std::string name = state.scan.NameAt(n);
  host.display.Clear();
  kit::PrintAt(host, 1, 1, "PRINTING " + name, kit::Black, kit::White);
  host.display.SetColour(kit::BrightWhite, kit::Black);

  state.reader.messagePath = state.MessagePathOf(n);
  std::unique_ptr<host::DosFile> source;
  try {
    source = host.fs.Open(state.reader.messagePath, host::OpenMode::Input);
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, Location::OpenMessageToPrint)};
  }
  OpenPrinter(state);
  try {
    PrintHeading(state, name);
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, Location::PrintMessageHeading)};
  }

  std::string lastKey;
  try {
    std::string line;
    for (;;) {
      if (source->AtEnd()) break;
      lastKey = host.keyboard.PollKey();  // printing goes on between polls
      if (kit::IsFunctionKey(lastKey, 10)) {
        ClosePrinter(state);
        source->Close();
        return false;
      }
      if (!source->ReadLine(line)) break;
      PrintLine(*state.printer, line);
    }
    state.printer->WriteLine("\f");
    ClosePrinter(state);
  } catch (const host::DosError& e) {
    throw GoTo{ErrorHandler(state, e.code, Location::PrintMessageLines)};
  }
  source->Close();
  return !kit::IsChar(lastKey, '\x1b');
}

}  // namespace boxer
