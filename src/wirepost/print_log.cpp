/*
 * Copies a log to the printer: a page head first, then each record, then a form feed. PrintLog
 * reads one record at a time and SendRecord cuts it to the printer's width. Both the normal end
 * and a stop with F10 leave through BackToLogMenu, which closes whatever is open.
 */
#include <algorithm>
#include <string>

#include "kit/keys.h"
#include "kit/screen.h"
#include "wirepost/logs.h"

namespace wirepost {

namespace {

constexpr size_t kPrinterLineWidth = 233;

void Send(host::DosFile& printer, std::string_view text) {
  AtLocation(Location::WritePrinter, [&] { printer.WriteLine(text); });
}

// Lines longer than the printer's width go on over several printed lines.
void SendRecord(host::DosFile& printer, std::string_view record) {
  // The test comes last so that an empty record still prints a blank line. A record of 500
  // characters goes out as 233, 233 and 34.
  do {
    Send(printer, record.substr(0, kPrinterLineWidth));
    // remove_prefix must not be given more than is left, hence the min for the last piece.
    record.remove_prefix(std::min(record.size(), kPrinterLineWidth));
  } while (!record.empty());
}

void SendPageHead(WirepostState& state, host::DosFile& printer, Log log) {
  std::string dateItem = " DATE: " + state.host.clock.Date();
  dateItem.resize(42, ' ');  // "TIME: " starts in column 43
  Send(printer, std::string(58, '-'));
  Send(printer, log == Log::Activity ? " ACTIVITY LOG" : " STATUS LOG");
  Send(printer, dateItem + "TIME: " + state.host.clock.Time());
  Send(printer, std::string(58, '-'));
  for (int i = 0; i < 3; ++i) Send(printer, "");
  if (log == Log::Activity) {
    Send(printer, "SYSTEM NAME      DATE      TIME      CAP. NAME                  ACTIVITY");
    Send(printer,
         "-----------   ----------  --------   ----------            --------------------");
  }
}

Screen BackToLogMenu(WirepostState& state) {
  state.host.fs.CloseAll();
  state.host.display.Clear();
  return Screen::LogMenu;
}

}  // namespace

Screen PrintLog(WirepostState& state, Log log) {
  auto& host = state.host;
  // OpenLog closes all files before it opens the log, so it has to run before the printer is
  // opened.
  auto file = OpenLog(state, log, true);
  auto printer = AtLocation(Location::OpenPrinter, [&] {
    return host.fs.Open("LPT" + state.record.printerPort, host::OpenMode::Output);
  });
  host.display.Clear();
  kit::PrintAt(host, 1, 1, log == Log::Activity ? "PRINTING ACTIVITY LOG" : "PRINTING STATUS LOG",
               kit::BrightWhite, kit::Black);
  SendPageHead(state, *printer, log);
  std::string record;
  for (;;) {
    // Looked at once before each record, so a stop takes effect between records; it skips the form
    // feed below.
    if (kit::IsFunctionKey(host.keyboard.PollKey(), 10)) return BackToLogMenu(state);
    if (!AtLocation(Location::ReadLog, [&] { return file->ReadLine(record); })) break;
    SendRecord(*printer, record);
  }
  // The form feed ejects the last page. Closing belongs to the same step, so a failure there is
  // reported as a printer error too.
  AtLocation(Location::WritePrinter, [&] {
    printer->Write("\f");
    printer->Close();
  });
  return BackToLogMenu(state);
}

}  // namespace wirepost
