#include "support/terminal_emulator.h"

#include <vterm.h>

#include <cctype>

#include "host/text/cp437.h"

namespace testing_support {

namespace {

// libvterm 0.1 applies only the first mode of a DEC private mode set or reset with several
// ("\E[?12;25h", the very-visible cursor of xterm's terminfo), where xterm applies each. The
// output is rewritten to one sequence per mode before libvterm sees it; `pending` keeps a
// sequence cut off at the end of a read for the next one.
std::string SplitDecModes(std::string& pending, const char* bytes, std::size_t length) {
  const std::string in = pending + std::string(bytes, length);
  pending.clear();
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t esc = in.find("\x1b[?", i);
    if (esc == std::string::npos) {
      // Keep a trailing "\E" or "\E[" that may start such a sequence.
      std::size_t keep = 0;
      if (in.size() - i >= 1 && in.back() == '\x1b') keep = 1;
      if (in.size() - i >= 2 && in.compare(in.size() - 2, 2, "\x1b[") == 0) keep = 2;
      out.append(in, i, in.size() - i - keep);
      pending = in.substr(in.size() - keep);
      break;
    }
    out.append(in, i, esc - i);
    std::size_t end = esc + 3;
    while (end < in.size() && (std::isdigit(static_cast<unsigned char>(in[end])) || in[end] == ';'))
      ++end;
    if (end == in.size() && end - esc < 64) {
      pending = in.substr(esc);
      break;
    }
    const std::string params = in.substr(esc + 3, end - esc - 3);
    const char final = end < in.size() ? in[end] : '\0';
    if ((final == 'h' || final == 'l') && params.find(';') != std::string::npos) {
      std::size_t start = 0;
      for (;;) {
        std::size_t semi = params.find(';', start);
        out += "\x1b[?" + params.substr(start, semi - start) + final;
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    } else {
      out.append(in, esc, end - esc + (end < in.size() ? 1 : 0));
    }
    i = end + 1;
  }
  return out;
}

VTermPos CursorOf(VTerm* vt) {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
  return pos;
}

}  // namespace

int ScreenCell::PcColour(int index) {
  static const int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (index < 0 || index > 15) return -1;
  return kPc[index & 7] + (index & 8);
}

// libvterm's callbacks, with access to the emulator's state.
struct VTermHooks {
  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<TerminalEmulator*>(user)->hooks_.answer(std::string_view(bytes, length));
  }
  static int TermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* e = static_cast<TerminalEmulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) {
      e->altScreen_ = value->boolean != 0;
      e->altScreenUsed_ = e->altScreenUsed_ || e->altScreen_;
    }
    return 1;
  }
  static int Bell(void* user) {
    auto* e = static_cast<TerminalEmulator*>(user);
    if (e->hooks_.bell) e->hooks_.bell();
    return 1;
  }
};

TerminalEmulator::TerminalEmulator(int rows, int cols, Hooks hooks)
    : rows_(rows), cols_(cols), hooks_(std::move(hooks)) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  // Without a callback libvterm keeps its answers in a buffer of its own.
  if (hooks_.answer) vterm_output_set_callback(vt_, &VTermHooks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Named members on a value-initialised struct: libvterm releases add callbacks at its end
  // (0.3.3 adds sb_clear), which then stay null here.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = &VTermHooks::TermProp;
    callbacks.bell = &VTermHooks::Bell;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TerminalEmulator::~TerminalEmulator() {
  vterm_free(vt_);
}

void TerminalEmulator::Feed(std::string_view bytes) {
  const std::string split = SplitDecModes(pending_, bytes.data(), bytes.size());
  vterm_input_write(vt_, split.data(), split.size());
  vterm_screen_flush_damage(screen_);
}

void TerminalEmulator::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

ScreenCell TerminalEmulator::Cell(int row, int col) const {
  ScreenCell out;
  if (row < 1 || row > rows_ || col < 1 || col > cols_) return out;
  VTermScreenCell cell;
  VTermPos pos = {row - 1, col - 1};
  if (!vterm_screen_get_cell(screen_, pos, &cell)) return out;
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.text.clear();
  host::AppendUtf8(out.text, out.ch);
  // Combining characters follow the first; an empty cell has none.
  for (int i = 1; cell.chars[0] != 0 && i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    host::AppendUtf8(out.text, static_cast<char32_t>(cell.chars[i]));
  auto index = [](const VTermColor& colour, bool isDefault) {
    return isDefault || !VTERM_COLOR_IS_INDEXED(&colour) ? -1 : colour.indexed.idx;
  };
  out.fg = index(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  out.bg = index(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  out.bold = cell.attrs.bold;
  out.blink = cell.attrs.blink;
  out.reverse = cell.attrs.reverse;
  out.underline = cell.attrs.underline != 0;
  return out;
}

std::string TerminalEmulator::Text(int row, int col, int length) const {
  std::string out;
  for (int c = col; c < col + length && c <= cols_; ++c) out += Cell(row, c).text;
  return out;
}

std::string TerminalEmulator::ScreenText(int row) const {
  return Text(row, 1, cols_);
}

int TerminalEmulator::CursorRow() const {
  return CursorOf(vt_).row + 1;
}

int TerminalEmulator::CursorCol() const {
  return CursorOf(vt_).col + 1;
}

}  // namespace testing_support
