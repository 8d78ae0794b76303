#include "outside/wpost/session/session_screen.h"

#include "kit/screen.h"
#include "outside/wpost/format/box_text.h"

namespace wpost {

namespace {
constexpr int kTextCol = SessionScreen::kLeft + 2;
// Leaves a blank column inside each edge: with edges at 5 and 75, text starts at 7 and its 67
// columns end at 73.
constexpr size_t kTextWidth = SessionScreen::kRight - SessionScreen::kLeft - 3;
}  // namespace

std::string Title(SessionKind kind) {
  switch (kind) {
    case SessionKind::Interactive:
      return " WIREPOST CONNECTION ";
    case SessionKind::AutoSend:
      return " AUTO SEND ";
    case SessionKind::AutoReceive:
      return " AUTO RECEIVE ";
    case SessionKind::AutoSendReceive:
      return " AUTO SEND & RECEIVE ";
  }
  return "";
}

SessionScreen::SessionScreen(host::Host& host, SessionKind kind, bool monochrome,
                             ConnectionText connection)
    : host_(host),
      kind_(kind),
      fg_(monochrome ? kit::BrightWhite : kit::Black),
      bg_(monochrome ? kit::Black : kit::Cyan),
      connection_(std::move(connection)) {}

void SessionScreen::Draw() {
  auto& d = host_.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.SetBorder(kit::Black);
  d.Clear();
  d.ShowCursor(false);
  kit::BoxRequest box{.left = kLeft,
                      .top = kTop,
                      .right = kRight,
                      .bottom = kBottom,
                      .fg = fg_,
                      .bg = bg_,
                      .grow = true};
  kit::DrawBox(host_, box, kit::Program::Wirepost);
  kit::PrintAt(host_, kTop - 1, kLeft + 2, Title(kind_), kit::Black, kit::White);
  auto field = [&](int row, const char* label, const std::string& value) {
    kit::PrintAt(host_, row, kTextCol, label, fg_, bg_);
    kit::PrintAt(host_, row, kTextCol + 11, value.substr(0, kTextWidth - 11), fg_, bg_);
  };
  field(kTop + 1, "Outgoing:", connection_.outgoing);
  field(kTop + 2, "Incoming:", connection_.incoming);
  field(kTop + 3, "Address:", connection_.address);
  if (kind_ == SessionKind::Interactive) {
    d.SetColour(fg_, bg_);
    kit::DrawKeyCap(host_, kTop + 6, kTextCol, "F2", "Send");
    kit::DrawKeyCap(host_, kTop + 6, kTextCol + 36, "F3", "Receive");
    kit::DrawKeyCap(host_, kTop + 9, kTextCol, "F4", "Send & Receive");
    kit::DrawKeyCap(host_, kTop + 9, kTextCol + 36, "F10", "Return to Main Menu");
  }
  DrawResults();
  d.SetColour(kit::BrightWhite, kit::Black);
  Show();
}

void SessionScreen::Prompt(std::string_view text) {
  host_.display.FillRect(kPromptRow, 1, kPromptRow, host::kCols, kit::BrightWhite, kit::Black);
  kit::PrintAt(host_, kPromptRow, 1, text.substr(0, host::kCols - 1), kit::BrightWhite, kit::Black);
  Show();
}

void SessionScreen::Working(std::string_view activity, int n, int total) {
  std::string text(activity);
  if (n == 0) {
    text +=
        total == 0 ? "..." : ": " + std::to_string(total) + " message" + (total == 1 ? "" : "s");
  } else {
    text += " message " + std::to_string(n) + " of " + std::to_string(total);
  }
  host_.display.FillRect(kProgressRow, kTextCol, kProgressRow, kRight - 1, fg_, bg_);
  kit::PrintAt(host_, kProgressRow, kTextCol, text.substr(0, kTextWidth), kit::Black, kit::White);
  Show();
}

// At the right end of the progress line: "12 KB of 40 KB".
void SessionScreen::Bytes(long long done, long long total) {
  auto kb = [](long long bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; };
  std::string text = " " + kb(done) + (total > 0 ? " of " + kb(total) : "") + " ";
  const int col = kRight - 1 - static_cast<int>(text.size());
  host_.display.FillRect(kProgressRow, col - 6, kProgressRow, kRight - 1, fg_, bg_);
  kit::PrintAt(host_, kProgressRow, col, text, kit::Black, kit::White);
  Show();
}

void SessionScreen::Summary(std::string_view text, bool problem) {
  host_.display.FillRect(kSummaryRow, 1, kSummaryRow + kSummaryRows - 1, host::kCols,
                         kit::BrightWhite, kit::Black);
  int row = kSummaryRow;
  for (const std::string& line : WrapLine(text, host::kCols - 2)) {
    if (row == kSummaryRow + kSummaryRows) break;
    kit::PrintAt(host_, row++, 1, line, problem ? kit::Yellow : kit::BrightWhite, kit::Black);
  }
  host_.display.SetColour(kit::BrightWhite, kit::Black);
  Show();
}

// A problem counts once however many lines it fills, but each line carries the flag, so all of
// them are highlighted. When the list is full, the oldest lines go one by one: a result of two
// lines pushes out two, which may cut an earlier result in half.
void SessionScreen::Result(std::string_view text, bool problem) {
  if (problem) ++problems_;
  for (const std::string& line : WrapLine(text, kTextWidth)) {
    results_.emplace_back(line, problem);
    if (results_.size() > kResultRows) results_.pop_front();
  }
  DrawResults();
  Show();
}

void SessionScreen::DrawResults() {
  host_.display.FillRect(kFirstResultRow, kTextCol, kFirstResultRow + kResultRows - 1, kRight - 1,
                         fg_, bg_);
  int row = kFirstResultRow;
  // A problem stands out: red on the cyan window, reversed on the monochrome one.
  kit::Colour problemFg = bg_ == kit::Black ? kit::Black : kit::Red;
  kit::Colour problemBg = bg_ == kit::Black ? kit::White : bg_;
  for (const auto& [line, problem] : results_)
    kit::PrintAt(host_, row++, kTextCol, line, problem ? problemFg : fg_,
                 problem ? problemBg : bg_);
  host_.display.SetColour(kit::BrightWhite, kit::Black);
}

}  // namespace wpost
