#include "boxer/messages/answer_quote.h"

#include <cctype>
#include <cstdio>

#include "host/files/dos_error.h"
#include "kit/param_schema.h"
#include "mailstore/quoted_reply.h"

namespace boxer {

namespace {

// The message file's date as MM/DD/YY, the way the scan tables show it; empty when unknown.
std::string FileDate(host::DosFs& fs, const std::string& path) {
  host::FindResult found = fs.FindFirst(path);
  if (found.status != 0) return "";
  const host::DirFields fields = host::DecodeDirRecord(found.record);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", fields.month % 100, fields.day % 100,
                fields.year % 100);
  return text;
}

}  // namespace

std::vector<std::string> AnswerQuote(BoxerState& state, const std::string& sender) {
  std::string wanted = state.params.Line(kit::param::kQuoteAnswers);
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (wanted != "YES" && wanted != "Y") return {};
  auto& fs = state.host.fs;
  std::vector<std::string> lines;
  try {
    auto file = fs.Open(state.reader.messagePath, host::OpenMode::Input);
    std::string line;
    while (lines.size() < kQuotedLinesAtMost && file->ReadLine(line)) lines.push_back(line);
    file->Close();
  } catch (const host::DosError&) {
    fs.CloseAll();
    return {};  // the answer opens without the quote, as it would without the setting
  }
  const std::string date = FileDate(fs, state.reader.messagePath);
  return mailstore::QuotedReply(lines, sender, date.empty() ? "an earlier date" : date);
}

}  // namespace boxer
