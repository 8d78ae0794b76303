// The session screen: a window in the suite's style that shows the connection, the keys of an
// interactive session, the progress (message n of N) and the last results.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "host/host.h"
#include "outside/wpost/session/progress.h"

namespace wpost {

enum class SessionKind { Interactive, AutoSend, AutoReceive, AutoSendReceive };

struct ConnectionText {
  std::string outgoing, incoming, address;
};

class SessionScreen : public Progress {
 public:
  // Rows of the window (its frame one row outside them); inside it the results, newest last,
  // and under them the progress line, so that the screen reads in the order things happen.
  static constexpr int kTop = 3, kBottom = 20, kLeft = 3, kRight = 78;
  static constexpr int kFirstResultRow = 15, kResultRows = 5, kProgressRow = 20;
  // Under the window's bottom frame (row 21).
  static constexpr int kSummaryRow = 22, kSummaryRows = 2;
  static constexpr int kPromptRow = 24;

  SessionScreen(host::Host& host, SessionKind kind, bool monochrome, ConnectionText connection);

  // The whole screen, the window growing from its centre.
  void Draw();
  // The line under the window ("Choose F2, F3, F4 or F10.").
  void Prompt(std::string_view text);
  // What the session did so far, on the two rows between the window and the prompt; yellow
  // when something failed.
  void Summary(std::string_view text, bool problem);
  // How many results were problems.
  int Problems() const { return problems_; }

  void Working(std::string_view activity, int n, int total) override;
  void Result(std::string_view text, bool problem) override;
  void Bytes(long long done, long long total) override;

 private:
  void DrawResults();
  void Show() { host_.screen.Present(host_.display); }

  host::Host& host_;
  SessionKind kind_;
  host::Colour fg_, bg_;
  ConnectionText connection_;
  std::deque<std::pair<std::string, bool>> results_;  // the lines shown, newest last
  int problems_ = 0;
};

std::string Title(SessionKind kind);

}  // namespace wpost
