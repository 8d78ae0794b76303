#include "host/terminal/internal/terminal_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "host/text/cp437.h"
#include "host/text/utf8.h"

namespace host {

namespace {

// About what a move of the cursor to another row costs (an address sequence).
constexpr int kMoveCost = 6;

// A cell whose contents are not known: it equals no cell of a frame.
constexpr TermCell kUnknown{U'\0', TermStyle{-2, -2}};

// The foreground of a blank as it is seen.
constexpr std::int8_t kAnyFg = -3;

TermCell Blank(const TermStyle& style) {
  return TermCell{U' ', style};
}

// A blank shows only its background: its foreground and bold do not change what is seen
// (reverse and blink may). The cell under a visible cursor is the exception (a block cursor
// takes the cell's colours), which Paint sees to.
TermCell Seen(const TermCell& cell) {
  if (cell.ch != U' ' || cell.style.reverse) return cell;
  return Blank(TermStyle{kAnyFg, cell.style.bg, false, cell.style.blink, false});
}

// Seen(a) == Seen(b), without making either: the painter asks it of every cell of every row
// at every screen change.
inline bool Looks(const TermCell& a, const TermCell& b) {
  if (a == b) return true;
  return a.ch == U' ' && b.ch == U' ' && !a.style.reverse && !b.style.reverse &&
         a.style.bg == b.style.bg && a.style.blink == b.style.blink;
}

// Rows equal byte for byte (the cells have no padding), the common case of a row that has not
// changed: one memcmp instead of a look at each cell.
bool SameBytes(const TermCell* a, const TermCell* b, int cols) {
  return cols <= 0 || std::memcmp(a, b, static_cast<size_t>(cols) * sizeof(TermCell)) == 0;
}

bool SameRow(const TermCell* a, const TermCell* b, int cols) {
  if (SameBytes(a, b, cols)) return true;
  for (int c = 0; c < cols; ++c)
    if (!Looks(a[c], b[c])) return false;
  return true;
}

int Differing(const TermCell* a, const TermCell* b, int cols) {
  int n = 0;
  for (int c = 0; c < cols; ++c) n += Looks(a[c], b[c]) ? 0 : 1;
  return n;
}

// About the bytes that writing the differing cells of a row takes: a byte a cell, and the
// cells between two that differ passed over by writing them again or, past a few, by a
// cursor move of about kForwardCost bytes.
constexpr int kForwardCost = 4;
int WriteCost(const TermCell* a, const TermCell* b, int cols) {
  int bytes = 0;
  for (int c = 0, last = -1; c < cols; ++c) {
    if (Looks(a[c], b[c])) continue;
    if (last >= 0) bytes += std::min(c - last - 1, kForwardCost);
    bytes += 1;
    last = c;
  }
  return bytes;
}

std::uint64_t RowHash(const TermCell* row, int cols) {
  std::uint64_t h = 1469598103934665603ull;
  for (int c = 0; c < cols; ++c) {
    const TermCell cell = Seen(row[c]);
    const std::uint64_t v =
        static_cast<std::uint64_t>(cell.ch) << 24 ^
        static_cast<std::uint64_t>(static_cast<std::uint8_t>(cell.style.fg)) << 16 ^
        static_cast<std::uint64_t>(static_cast<std::uint8_t>(cell.style.bg)) << 8 ^
        (cell.style.bold ? 1u : 0u) ^ (cell.style.blink ? 2u : 0u) ^ (cell.style.reverse ? 4u : 0u);
    h = (h ^ v) * 1099511628211ull;
  }
  return h;
}

// The parameters of an SGR sequence "ESC [ params m", or false when it is not one.
bool SgrParams(const std::string& sequence, std::string& params) {
  if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
    return false;
  params = sequence.substr(2, sequence.size() - 3);
  return !params.empty() && params.find_first_not_of("0123456789;") == std::string::npos;
}

// Attribute and colour sequences in one: where each is a plain SGR sequence they become one
// sequence with all their parameters ("\E[1m\E[97m" -> "\E[1;97m").
std::string Combined(const std::vector<const std::string*>& parts) {
  std::string joined, params;
  for (const std::string* part : parts) {
    std::string p;
    if (!SgrParams(*part, p)) {
      joined.clear();
      for (const std::string* each : parts) joined += *each;
      return joined;
    }
    params += (params.empty() ? "" : ";") + p;
  }
  return params.empty() ? "" : "\x1b[" + params + "m";
}

}  // namespace

void TerminalPainter::Forget() {
  known_ = false;
  penKnown_ = false;
  row_ = col_ = -1;
  cursorShown_ = -1;
}

void TerminalPainter::Release(std::string& out) {
  out += caps_.sgr0;
  if (cursorShown_ != 1 || !caps_.cvvis.empty()) out += caps_.cnorm;
  Forget();
}

void TerminalPainter::Paint(const Frame& frame, std::string& out) {
  out_ = &out;
  // Hidden first, so that the cursor is not seen travelling over the screen.
  if (!frame.cursorVisible && cursorShown_ != 0 && !caps_.civis.empty()) {
    out += caps_.civis;
    cursorShown_ = 0;
  }
  if (!known_ || frame.lines != lines_ || frame.cols != cols_) {
    Clear(frame);
  } else {
    Scroll(frame);
  }
  for (int r = 0; r < lines_; ++r) {
    if (Unchanged(frame, r)) continue;
    if (!SameRow(ShownRow(r), frame.Row(r), cols_)) PaintRow(r, ShownRow(r), frame.Row(r));
    // A corner that cannot be written stays unknown, and its row is looked at again next time.
    settled_[r] = SameRow(ShownRow(r), frame.Row(r), cols_);
  }

  // The cell under a visible cursor is written as it is meant, colours and all.
  if (frame.cursorVisible) {
    ExactCursorCell(frame);
    settled_[frame.cursorRow] = false;
  }
  // A row's hash is kept while the row stays the same, cell for cell.
  for (int r = 0; r < lines_; ++r)
    if (painted_.size() != frame.cells.size() ||
        !SameBytes(painted_.data() + static_cast<size_t>(r) * cols_, frame.Row(r), cols_))
      hashed_[r] = false;
  painted_ = frame.cells;
  // A terminal that cannot hide its cursor shows it where the display has it.
  if (frame.cursorVisible || caps_.civis.empty())
    MoveTo(frame.cursorRow, frame.cursorCol, ShownRow(frame.cursorRow), frame.Row(frame.cursorRow));
  if (frame.cursorVisible && cursorShown_ != 1) {
    // The block cursor of typing fields where the terminal has one. Some terminals' "very
    // visible" only changes the shape of a cursor that is shown: the normal one comes first.
    out += caps_.cnorm + caps_.cvvis;
    cursorShown_ = 1;
  }
  out_ = nullptr;
}

void TerminalPainter::Clear(const Frame& frame) {
  if (frame.lines != lines_ || frame.cols != cols_) {
    // Made for the rows and columns of another size.
    cup_.clear();
    csr_.clear();
  }
  lines_ = frame.lines;
  cols_ = frame.cols;
  shown_.assign(static_cast<size_t>(lines_) * cols_, kUnknown);
  settled_.assign(static_cast<size_t>(lines_), false);
  rowHash_.assign(static_cast<size_t>(lines_), 0);
  hashed_.assign(static_cast<size_t>(lines_), false);
  known_ = true;
  row_ = col_ = -1;
  if (caps_.clear.empty()) return;  // every cell is drawn
  // Cleared in the blank that most of the frame's blanks are, where the erase can make it.
  std::vector<std::pair<TermStyle, int>> counts;
  for (const TermCell& cell : frame.cells) {
    if (cell.ch != U' ' || !Erasable(cell.style)) continue;
    auto found = std::find_if(counts.begin(), counts.end(),
                              [&](const auto& entry) { return entry.first == cell.style; });
    if (found == counts.end()) {
      counts.emplace_back(cell.style, 1);
    } else {
      ++found->second;
    }
  }
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  SetPen(most == counts.end() ? TermStyle{} : most->first);
  *out_ += caps_.clear;
  std::fill(shown_.begin(), shown_.end(), EraseFill());
  row_ = col_ = 0;
}

void TerminalPainter::Scroll(const Frame& frame) {
  if (caps_.csr.empty() || caps_.ind.empty() || caps_.cup.empty()) return;
  // What drawing each row as it stands would cost.
  std::vector<int> cost(lines_);
  std::vector<bool> same(lines_);
  int changedRows = 0;
  for (int r = 0; r < lines_; ++r) {
    same[r] = Unchanged(frame, r);
    cost[r] = same[r] ? 0 : PaintCost(ShownRow(r), frame.Row(r));
    changedRows += cost[r] > 0 ? 1 : 0;
  }
  if (changedRows < 2) return;
  std::vector<std::uint64_t> shownHash(lines_), targetHash(lines_);
  for (int r = 0; r < lines_; ++r) {
    if (same[r]) {
      // The row shows what it showed after the last change: its hash is known from then.
      if (!hashed_[r]) rowHash_[r] = RowHash(frame.Row(r), cols_);
      hashed_[r] = true;
      shownHash[r] = targetHash[r] = rowHash_[r];
    } else {
      shownHash[r] = RowHash(ShownRow(r), cols_);
      targetHash[r] = RowHash(frame.Row(r), cols_);
    }
  }
  auto moved = [&](int r, int k) {
    return targetHash[r] == shownHash[r + k] && SameRow(frame.Row(r), ShownRow(r + k), cols_);
  };
  // Scrolling rows top..bottom up by k leaves rows top..bottom-k as shown rows top+k..bottom
  // were, and k rows to draw at the bottom, each after a line feed and a carriage return:
  // worth it when the rows it fixes would cost more to draw than the rows that come in, and
  // the sequences around it.
  int bestGain = 0, bestTop = 0, bestBottom = 0, bestCount = 0;
  const int overhead = static_cast<int>(Csr(0, lines_ - 1).size() * 2 + Cup(lines_ - 1, 0).size());
  for (int k = 1; k < lines_; ++k) {
    for (int r = 0; r + k < lines_;) {
      if (!moved(r, k)) {
        ++r;
        continue;
      }
      const int first = r;
      while (r + k < lines_ && moved(r, k)) ++r;
      const int top = first, bottom = r - 1 + k;
      // Each row that comes in saves at most its cost less the line feed and return: a run
      // whose rows cost too little to beat the best (runs of rows alike that have not
      // changed) is passed over without working out what drawing its new rows would take.
      int most = -overhead - 2 * k;
      for (int row = top; row <= bottom; ++row) most += cost[row];
      if (most <= bestGain) continue;
      int gain = -overhead;
      for (int row = top; row <= bottom - k; ++row) gain += cost[row];
      const std::vector<TermCell> fill(static_cast<size_t>(cols_),
                                       FillOf(ScrollPen(frame, bottom - k + 1)));
      for (int row = bottom - k + 1; row <= bottom; ++row) {
        const int fresh = PaintCost(fill.data(), frame.Row(row));
        gain -= (fresh > 0 ? fresh - kMoveCost : 0) + 2 - cost[row];
      }
      if (gain > bestGain) {
        bestGain = gain;
        bestTop = top;
        bestBottom = bottom;
        bestCount = k;
      }
    }
  }
  if (bestCount > 0) ScrollRegion(frame, bestTop, bestBottom, bestCount);
}

int TerminalPainter::PaintCost(const TermCell* shown, const TermCell* target) const {
  // A trailing run of erasable blanks costs an erase of the line, the rest a byte a cell.
  int end = cols_;
  const TermCell& last = target[cols_ - 1];
  if (last.ch == U' ' && Erasable(last.style) && !caps_.el.empty())
    while (end > 0 && Looks(target[end - 1], last)) --end;
  int bytes = WriteCost(shown, target, end);
  if (!SameRow(shown + end, target + end, cols_ - end)) bytes += static_cast<int>(caps_.el.size());
  return bytes > 0 ? bytes + kMoveCost : 0;
}

bool TerminalPainter::Unchanged(const Frame& frame, int row) const {
  return settled_[row] &&
         SameBytes(painted_.data() + static_cast<size_t>(row) * cols_, frame.Row(row), cols_);
}

void TerminalPainter::ScrollRegion(const Frame& frame, int top, int bottom, int count) {
  std::string& out = *out_;
  // The rows move on the screen: each is looked at anew.
  std::fill(settled_.begin(), settled_.end(), false);
  out += Csr(top, bottom);
  row_ = col_ = -1;  // setting the region may home the cursor
  const TermStyle pen = ScrollPen(frame, bottom - count + 1);
  SetPen(pen);
  // What the region shows once it has scrolled: the rows that stay moved up, the rows that
  // come in filled.
  std::move(shown_.begin() + static_cast<std::ptrdiff_t>(top + count) * cols_,
            shown_.begin() + static_cast<std::ptrdiff_t>(bottom + 1) * cols_,
            shown_.begin() + static_cast<std::ptrdiff_t>(top) * cols_);
  const TermCell fill = EraseFill();
  std::fill_n(ShownRow(bottom - count + 1), static_cast<size_t>(count) * cols_, fill);
  // One row at a time at the bottom of the region, as text scrolls on a terminal: each index
  // moves the region up and the row that came in is drawn at once, while it is the bottom row.
  for (int i = 0; i < count; ++i) {
    if (row_ != bottom) MoveTo(bottom, 0, nullptr, nullptr);
    SetPen(pen);
    out += caps_.ind;
    col_ = -1;  // a line feed may also return the carriage
    const int final = bottom - count + 1 + i;
    PaintRow(bottom, ShownRow(final), frame.Row(final));
  }
  out += Csr(0, lines_ - 1);
  row_ = col_ = -1;
}

void TerminalPainter::PaintRow(int row, TermCell* shown, const TermCell* target) {
  for (int c = 0; c < cols_;) {
    if (Looks(shown[c], target[c])) {
      ++c;
      continue;
    }
    const TermCell& cell = target[c];
    if (cell.ch == U' ' && Erasable(cell.style)) {
      int end = c;
      while (end < cols_ && Looks(target[end], cell)) ++end;
      const size_t differing = static_cast<size_t>(Differing(shown + c, target + c, end - c));
      if (end == cols_ && !caps_.el.empty() && differing > caps_.el.size()) {
        MoveTo(row, c, shown, target);
        SetPen(cell.style);
        *out_ += caps_.el;
        std::fill(shown + c, shown + cols_, EraseFill());
        break;
      }
      if (end < cols_ && !caps_.ech.empty()) {
        const std::string& ech = Ech(end - c);
        // The cursor stays: the erase must also pay for the move past it.
        if (differing > ech.size() + 4) {
          MoveTo(row, c, shown, target);
          SetPen(cell.style);
          *out_ += ech;
          std::fill(shown + c, shown + end, EraseFill());
          c = end;
          continue;
        }
      }
    }
    if (IsCorner(row, c)) {
      PutCorner(row, shown, target);
      break;
    }
    MoveTo(row, c, shown, target);
    Put(c, shown, cell);
    ++c;
  }
}

void TerminalPainter::ExactCursorCell(const Frame& frame) {
  const int row = frame.cursorRow, col = frame.cursorCol;
  TermCell* shown = ShownRow(row);
  const TermCell* target = frame.Row(row);
  if (shown[col] == target[col]) return;
  if (IsCorner(row, col)) {
    PutCorner(row, shown, target);
    return;
  }
  MoveTo(row, col, shown, target);
  Put(col, shown, target[col]);
}

bool TerminalPainter::IsCorner(int row, int col) const {
  return caps_.am && !caps_.xenl && row == lines_ - 1 && col == cols_ - 1;
}

void TerminalPainter::PutCorner(int row, TermCell* shown, const TermCell* target) {
  const int last = cols_ - 1;
  if (cols_ < 2 || (caps_.ich1.empty() && caps_.ich.empty())) {
    // Writing the corner would scroll the terminal: it stays as it is, unknown, so that it is
    // never taken for right.
    shown[last] = kUnknown;
    return;
  }
  // Written one cell to its left and pushed into the corner by inserting a cell there, which
  // the cell to the left is then written over.
  MoveTo(row, last - 1, shown, target);
  SetPen(target[last].style);
  AppendUtf8(*out_, target[last].ch);
  shown[last - 1] = kUnknown;
  col_ = last;
  MoveTo(row, last - 1, shown, target);
  *out_ += caps_.ich1.empty() ? caps_.Ich(1) : caps_.ich1;
  shown[last] = target[last];
  Put(last - 1, shown, target[last - 1]);
}

void TerminalPainter::Put(int col, TermCell* shown, const TermCell& cell) {
  shown[col] = cell;
  SetPen(cell.style);
  AppendUtf8(*out_, cell.ch);
  if (col + 1 < cols_) {
    col_ = col + 1;
  } else {
    // At the last column the cursor waits to wrap (or has wrapped): an absolute move or a
    // carriage return comes next.
    col_ = -1;
    if (caps_.am && !caps_.xenl) row_ = -1;
  }
}

bool TerminalPainter::CanRewrite(int from, int to, const TermCell* shown,
                                 const TermCell* target) const {
  if (!penKnown_ || !shown) return false;
  for (int c = from; c < to; ++c)
    if (!Looks(shown[c], target[c]) || !Looks(TermCell{shown[c].ch, pen_}, target[c])) return false;
  return true;
}

bool TerminalPainter::ForwardCost(int from, int to, const TermCell* shown, const TermCell* target,
                                  size_t& cost) {
  if (from == to) {
    cost = 0;
    return true;
  }
  const bool haveCuf = !caps_.cuf.empty();
  cost = haveCuf ? Cuf(to - from).size() : SIZE_MAX;
  if (CanRewrite(from, to, shown, target)) {
    size_t bytes = 0;
    for (int c = from; c < to; ++c) bytes += Utf8Length(shown[c].ch);
    cost = std::min(cost, bytes);
    return true;
  }
  return haveCuf;
}

void TerminalPainter::AppendForward(int from, int to, TermCell* shown, const TermCell* target) {
  if (from == to) return;
  const std::string* cuf = caps_.cuf.empty() ? nullptr : &Cuf(to - from);
  if (CanRewrite(from, to, shown, target)) {
    size_t bytes = 0;
    for (int c = from; c < to; ++c) bytes += Utf8Length(shown[c].ch);
    if (!cuf || bytes <= cuf->size()) {
      for (int c = from; c < to; ++c) {
        AppendUtf8(*out_, shown[c].ch);
        shown[c].style = pen_;
      }
      return;
    }
  }
  *out_ += *cuf;
}

void TerminalPainter::MoveTo(int row, int col, TermCell* shown, const TermCell* target) {
  if (row_ == row && col_ == col) return;
  enum class Way { Address, FromStart, Onward } way = Way::Address;
  size_t best = SIZE_MAX, cost = 0;
  if (row_ == row) {
    // On along the row first: a gap of a few cells (between words) is the common move, and
    // nothing that starts with a carriage return is shorter than the return itself.
    if (col_ >= 0 && col_ < col && ForwardCost(col_, col, shown, target, cost)) {
      best = cost;
      way = Way::Onward;
    }
    if (best > caps_.cr.size() && ForwardCost(0, col, shown, target, cost) &&
        caps_.cr.size() + cost < best) {
      best = caps_.cr.size() + cost;
      way = Way::FromStart;
    }
  }
  if (best > caps_.cr.size() && Cup(row, col).size() < best) way = Way::Address;
  switch (way) {
    case Way::Address:
      *out_ += Cup(row, col);
      break;
    case Way::FromStart:
      *out_ += caps_.cr;
      AppendForward(0, col, shown, target);
      break;
    case Way::Onward:
      AppendForward(col_, col, shown, target);
      break;
  }
  row_ = row;
  col_ = col;
}

const std::string& TerminalPainter::Made(std::vector<std::string>& made, size_t at,
                                         const std::function<std::string()>& make) {
  if (made.size() <= at) made.resize(at + 1);
  // No sequence is empty once made (an empty capability is never asked for).
  if (made[at].empty()) made[at] = make();
  return made[at];
}

const std::string& TerminalPainter::Cup(int row, int col) {
  return Made(cup_, static_cast<size_t>(row) * cols_ + col, [&] { return caps_.Cup(row, col); });
}

const std::string& TerminalPainter::Csr(int top, int bottom) {
  return Made(csr_, static_cast<size_t>(top) * lines_ + bottom,
              [&] { return caps_.Csr(top, bottom); });
}

const std::string& TerminalPainter::Cuf(int n) {
  return Made(cuf_, static_cast<size_t>(n), [&] { return caps_.Cuf(n); });
}

const std::string& TerminalPainter::Ech(int n) {
  return Made(ech_, static_cast<size_t>(n), [&] { return caps_.Ech(n); });
}

void TerminalPainter::SetPen(const TermStyle& style) {
  if (penKnown_ && pen_ == style) return;
  const bool reset = !penKnown_ || (pen_.bold && !style.bold) || (pen_.blink && !style.blink) ||
                     (pen_.reverse && !style.reverse) || (style.fg < 0 && pen_.fg >= 0) ||
                     (style.bg < 0 && pen_.bg >= 0);
  if (reset) {
    *out_ += caps_.sgr0;
    pen_ = TermStyle{};
    penKnown_ = true;
  }
  std::vector<const std::string*> parts;
  if (style.bold && !pen_.bold) parts.push_back(&caps_.bold);
  if (style.blink && !pen_.blink) parts.push_back(&caps_.blink);
  if (style.reverse && !pen_.reverse) parts.push_back(&caps_.rev);
  if (style.fg >= 0 && style.fg != pen_.fg) parts.push_back(&caps_.setaf[style.fg]);
  if (style.bg >= 0 && style.bg != pen_.bg) parts.push_back(&caps_.setab[style.bg]);
  *out_ += Combined(parts);
  pen_ = style;
}

TermCell TerminalPainter::EraseFill() const {
  return penKnown_ ? FillOf(pen_) : kUnknown;
}

TermCell TerminalPainter::FillOf(const TermStyle& pen) const {
  return Blank(caps_.bce ? TermStyle{pen.fg, pen.bg} : TermStyle{});
}

TermStyle TerminalPainter::ScrollPen(const Frame& frame, int row) const {
  // The rows coming in are filled as an erase fills: in the background of the first one's
  // trailing blanks where the terminal can, else in its default colours whatever the pen;
  // never with reverse or blink (some terminals copy them into the blanks). The pen is the
  // one the row's text is likely to start with.
  const TermStyle style = frame.Row(row)[cols_ - 1].style;
  if (style.reverse || style.blink) return TermStyle{style.fg, style.bg};
  return style;
}

bool TerminalPainter::Erasable(const TermStyle& style) const {
  return style == TermStyle{} || (caps_.bce && !style.blink && !style.reverse);
}

}  // namespace host
