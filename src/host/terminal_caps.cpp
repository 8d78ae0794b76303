#include "host/internal/terminal_caps.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

// term.h defines a macro for every capability name (among them "lines" and "columns"), so it
// comes last and nothing below names a frame's size.
#include <term.h>

namespace host {

namespace {

// A capability without its padding ("$<5>": a delay that only terminals on slow serial lines
// need, which a terminal would show as text).
std::string Str(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  std::string text = value;
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const size_t end = text.find('>', at);
    if (end == std::string::npos || text.find_first_not_of("0123456789.*/", at + 2) != end) {
      at += 2;
      continue;
    }
    text.erase(at, end - at + 1);
  }
  return text;
}

bool Flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

std::string Param(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return "";
  const char* out = tiparm(cap.c_str(), a, b);
  return out ? out : "";
}

// The setf/setb number of each terminal colour 0-7 (those number the colours as the PC does).
constexpr int kSetfColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string TerminalCaps::Cup(int row, int col) const {
  return Param(cup, row, col);
}
std::string TerminalCaps::Csr(int top, int bottom) const {
  return Param(csr, top, bottom);
}
std::string TerminalCaps::Ech(int n) const {
  return Param(ech, n);
}
std::string TerminalCaps::Cuf(int n) const {
  return Param(cuf, n);
}

TerminalCaps CurrentTerminalCaps(bool colour) {
  TerminalCaps caps;
  caps.cup = Str("cup");
  caps.csr = Str("csr");
  caps.ech = Str("ech");
  caps.cuf = Str("cuf");
  caps.clear = Str("clear");
  caps.el = Str("el");
  caps.ind = Str("ind");
  if (std::string cr = Str("cr"); !cr.empty()) caps.cr = cr;
  caps.sgr0 = Str("sgr0");
  caps.bold = Str("bold");
  caps.blink = Str("blink");
  caps.rev = Str("rev");
  caps.civis = Str("civis");
  caps.cnorm = Str("cnorm");
  caps.cvvis = Str("cvvis");
  caps.bce = Flag("bce");
  caps.am = Flag("am");
  caps.xenl = Flag("xenl");

  const int count = tigetnum(const_cast<char*>("colors"));
  const std::string setaf = Str("setaf"), setab = Str("setab");
  const std::string setf = Str("setf"), setb = Str("setb");
  if (!colour || count < 8 || caps.sgr0.empty()) return caps;
  if (!setaf.empty() && !setab.empty()) {
    caps.colours = count >= 16 ? ColourKind::Sixteen : ColourKind::Eight;
    const int n = count >= 16 ? 16 : 8;
    for (int c = 0; c < n; ++c) {
      caps.setaf[c] = Param(setaf, c);
      caps.setab[c] = Param(setab, c);
    }
  } else if (!setf.empty() && !setb.empty()) {
    caps.colours = ColourKind::Eight;
    for (int c = 0; c < 8; ++c) {
      caps.setaf[c] = Param(setf, kSetfColour[c]);
      caps.setab[c] = Param(setb, kSetfColour[c]);
    }
  }
  return caps;
}

TerminalCaps TerminalCapsOf(const std::string& term, bool colour) {
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  TERMINAL* saved = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), fd, &status) != OK) {
    if (fd >= 0) close(fd);
    set_curterm(saved);
    throw std::runtime_error("unknown terminal type " + term);
  }
  TerminalCaps caps = CurrentTerminalCaps(colour);
  TERMINAL* loaded = set_curterm(saved);
  if (loaded != saved) del_curterm(loaded);
  if (fd >= 0) close(fd);
  return caps;
}

}  // namespace host
