/*
 * Copies a terminal's terminfo entry into a TerminalCaps value that owns its strings. Lookups go
 * through the terminfo library's current terminal, a global, so a terminal must be set up before
 * CurrentTerminalCaps or TerminalString is called. TerminalCapsOf swaps another entry into that
 * global, reads it by the same path and swaps the earlier one back.
 */
#include "host/terminal/internal/terminal_caps.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

// term.h defines a macro for every capability name (among them "lines" and "columns"), so it
// comes last and nothing below names a frame's size.
#include <term.h>

namespace host {

std::string TerminalString(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  std::string text = value;
  for (size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const size_t end = text.find('>', at);
    // Only digits, ".", "*" and "/" may stand before the ">"; any other "$<" is ordinary text and
    // is stepped over.
    if (end == std::string::npos || text.find_first_not_of("0123456789.*/", at + 2) != end) {
      at += 2;
      continue;
    }
    // `at` stays put, since the text behind the padding moves up to it: "ab$<5>cd" becomes "abcd"
    // and the search goes on at 2.
    text.erase(at, end - at + 1);
  }
  return text;
}

namespace {

bool Flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

// The result is copied because tiparm reuses its buffer. A missing capability stays "" instead of
// reaching tiparm.
std::string Param(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return "";
  const char* out = tiparm(cap.c_str(), a, b);
  return out ? out : "";
}

// The capabilities read by name; a string missing from the description keeps its default.
constexpr std::pair<const char*, std::string TerminalCaps::*> kStrings[] = {
    {"cup", &TerminalCaps::cup},     {"csr", &TerminalCaps::csr},
    {"ech", &TerminalCaps::ech},     {"cuf", &TerminalCaps::cuf},
    {"ich", &TerminalCaps::ich},     {"clear", &TerminalCaps::clear},
    {"el", &TerminalCaps::el},       {"ind", &TerminalCaps::ind},
    {"ich1", &TerminalCaps::ich1},   {"cr", &TerminalCaps::cr},
    {"sgr0", &TerminalCaps::sgr0},   {"bold", &TerminalCaps::bold},
    {"blink", &TerminalCaps::blink}, {"rev", &TerminalCaps::rev},
    {"civis", &TerminalCaps::civis}, {"cnorm", &TerminalCaps::cnorm},
    {"cvvis", &TerminalCaps::cvvis},
};
constexpr std::pair<const char*, bool TerminalCaps::*> kFlags[] = {
    {"bce", &TerminalCaps::bce},
    {"am", &TerminalCaps::am},
    {"xenl", &TerminalCaps::xenl},
};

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
std::string TerminalCaps::Ich(int n) const {
  return Param(ich, n);
}

TerminalCaps CurrentTerminalCaps(bool colour) {
  TerminalCaps caps;
  for (const auto& [name, field] : kStrings)
    if (std::string value = TerminalString(name); !value.empty()) caps.*field = std::move(value);
  // Unlike the strings, an absent flag overwrites its default: `am` becomes false.
  for (const auto& [name, field] : kFlags) caps.*field = Flag(name);

  const int count = tigetnum(const_cast<char*>("colors"));
  const std::string setaf = TerminalString("setaf"), setab = TerminalString("setab");
  const std::string setf = TerminalString("setf"), setb = TerminalString("setb");
  // An absent "colors" gives a negative count and ends here too; bold, blink and reverse stay
  // available.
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
    // ANSI red, c = 1, is sent as kAnsiColour[1] = 4, the PC's red.
    for (int c = 0; c < 8; ++c) {
      // setf and setb number the colours as the PC does.
      caps.setaf[c] = Param(setf, kAnsiColour[c]);
      caps.setab[c] = Param(setb, kAnsiColour[c]);
    }
  }
  return caps;
}

TerminalCaps TerminalCapsOf(const std::string& term, bool colour) {
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  TERMINAL* saved = cur_term;
  // With a status pointer setupterm returns an error; with null it would print a message and exit.
  int status = 0;
  if (setupterm(term.c_str(), fd, &status) != OK) {
    if (fd >= 0) close(fd);
    set_curterm(saved);
    throw std::runtime_error("unknown terminal type " + term);
  }
  TerminalCaps caps = CurrentTerminalCaps(colour);
  TERMINAL* loaded = set_curterm(saved);
  // The strings in `caps` are copies, so they outlive the entry freed here.
  if (loaded != saved) del_curterm(loaded);
  if (fd >= 0) close(fd);
  return caps;
}

}  // namespace host
