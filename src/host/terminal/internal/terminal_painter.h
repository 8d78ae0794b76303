// Turns frames into terminal output. The painter keeps a copy of what the terminal shows and
// sends only what differs from it: rows that did not change are not touched, blank runs are
// erased instead of written where the terminal's erase leaves blanks that look as wanted (a
// blank shows its background, not its foreground or bold; the cell under a visible cursor is
// drawn exactly), text that moved up (the reader's next page) is scrolled within a region
// instead of drawn again, and colours, cursor moves and cursor visibility are sent only when
// they change. Where writing the last cell of the screen would scroll it (a wrap that does
// not wait), that cell is written beside it and pushed into place by an insert.
//
// The output of one frame is returned whole, so that the caller can hand it to the terminal
// in one write. Pure: no I/O, so tests can feed the bytes to a terminal emulator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/internal/terminal_caps.h"
#include "host/terminal/internal/terminal_frame.h"

namespace host {

class TerminalPainter {
 public:
  explicit TerminalPainter(TerminalCaps caps) : caps_(std::move(caps)) {}

  // Appends the bytes that turn what the terminal shows into `frame`. The first frame, the
  // first after Forget and the first of another size clear the terminal and draw it whole.
  void Paint(const Frame& frame, std::string& out);
  // What the terminal shows is no longer known (a child program had it, or it was resized).
  void Forget();
  // Appends the bytes that leave plain attributes and a normal cursor for whoever uses the
  // terminal next, and forgets what it shows.
  void Release(std::string& out);

  const TerminalCaps& Caps() const { return caps_; }

 private:
  TermCell* ShownRow(int row) { return shown_.data() + static_cast<size_t>(row) * cols_; }
  void Clear(const Frame& frame);
  // Scrolls a region when that saves output; the rows it fixes need no drawing after it.
  void Scroll(const Frame& frame);
  bool Unchanged(const Frame& frame, int row) const;
  void ScrollRegion(const Frame& frame, int top, int bottom, int count);
  // About the bytes that drawing `target` over `shown` (a row each) takes; 0 when they are
  // the same.
  int PaintCost(const TermCell* shown, const TermCell* target) const;
  // Makes `shown` (what the terminal shows on its row `row`) equal to `target` (cols_ cells).
  void PaintRow(int row, TermCell* shown, const TermCell* target);
  void Put(int col, TermCell* shown, const TermCell& cell);
  // The last cell of the terminal where writing it would scroll the terminal (a wrap that
  // does not wait), and how it is drawn there.
  bool IsCorner(int row, int col) const;
  // Writes the cell under the cursor where what it shows may differ from the frame's in more
  // than its looks.
  void ExactCursorCell(const Frame& frame);
  void PutCorner(int row, TermCell* shown, const TermCell* target);
  // Moves the cursor by the shortest means; `shown` and `target` are what the row shows and
  // is to show.
  void MoveTo(int row, int col, TermCell* shown, const TermCell* target);
  // The cost in bytes of moving the cursor right on its row from `from` to `to`: the cells in
  // between written again when they already show what they should in the current colours,
  // or a cursor-forward sequence; false when neither can be used. AppendForward sends it.
  bool ForwardCost(int from, int to, const TermCell* shown, const TermCell* target, size_t& cost);
  void AppendForward(int from, int to, TermCell* shown, const TermCell* target);
  bool CanRewrite(int from, int to, const TermCell* shown, const TermCell* target) const;
  void SetPen(const TermStyle& style);
  // What the terminal fills erased and scrolled-in cells with now, and with `pen` set.
  TermCell EraseFill() const;
  TermCell FillOf(const TermStyle& pen) const;
  // The pen set while rows come in at the bottom of a scrolled region, the first being the
  // frame's row `row`.
  TermStyle ScrollPen(const Frame& frame, int row) const;
  // Whether erasing with the pen set to `style` leaves blanks in exactly that style.
  bool Erasable(const TermStyle& style) const;
  // The sequences with parameters, made by terminfo once each (its interpreter would cost
  // more than the rest of a page).
  const std::string& Cup(int row, int col);
  const std::string& Csr(int top, int bottom);
  const std::string& Cuf(int n);
  const std::string& Ech(int n);
  const std::string& Made(std::vector<std::string>& made, size_t at,
                          const std::function<std::string()>& make);

  TerminalCaps caps_;
  std::string* out_ = nullptr;
  bool known_ = false;  // shown_ holds what the terminal shows
  int lines_ = 0, cols_ = 0;
  std::vector<TermCell> shown_;
  // The frame painted last, and for each row whether shown_ looked like it once painted: a row
  // that looked like it and is the same in the next frame needs no look at its cells.
  std::vector<TermCell> painted_;
  std::vector<char> settled_;
  // The hash (of the cells as seen) of each row of painted_, where hashed_ says it is known.
  std::vector<std::uint64_t> rowHash_;
  std::vector<char> hashed_;
  TermStyle pen_;
  bool penKnown_ = false;
  int row_ = -1, col_ = -1;  // the cursor; -1 when not known
  int cursorShown_ = -1;     // 1 visible, 0 hidden, -1 not known
  // The sequences with parameters made so far, by cell, by region and by count.
  std::vector<std::string> cup_, csr_, cuf_, ech_;
};

}  // namespace host
