/*
 * Gives the terminal its saved modes back and writes a leave sequence to it when one of the listed
 * signals arrives. Arm saves the modes and hooks the signals, SetLeaveSequence stores the bytes,
 * and SetActive(true) lets the handler use both. SetLeaveSequence clears the active flag, so
 * SetActive(true) has to come after it. Disarm puts the earlier signal actions back.
 */
#include "host/terminal/internal/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace host::terminal_restore {

namespace {

constexpr std::array<int, 9> kSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                         SIGABRT, SIGBUS, SIGFPE, SIGILL};

// State read by the handler: plain data set before the handlers are installed.
int g_fd = -1;
bool g_haveModes = false;
struct termios g_modes;
char g_leave[256];
std::size_t g_leaveLength = 0;
volatile sig_atomic_t g_active = 0;
bool g_armed = false;
std::array<struct sigaction, kSignals.size()> g_previous;
std::array<bool, kSignals.size()> g_installed{};

void OnSignal(int sig) {
  if (g_active) {
    // Cleared first: a different listed signal can interrupt this handler, and then skips the
    // restore.
    g_active = 0;
    std::size_t done = 0;
    while (done < g_leaveLength) {
      ssize_t n = write(g_fd, g_leave + done, g_leaveLength - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (g_haveModes) tcsetattr(g_fd, TCSADRAIN, &g_modes);
  }
  // Hand the signal on to what was there before (the default action, or a sanitizer's
  // report); it is blocked while this handler runs and arrives once it returns.
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] != sig) continue;
    if (g_installed[i]) {
      // Must precede the raise below, or the signal would come back to this handler.
      sigaction(sig, &g_previous[i], nullptr);
    } else {
      signal(sig, SIG_DFL);
    }
  }
  raise(sig);
}

}  // namespace

void Arm(int fd) {
  if (g_armed) return;
  g_fd = fd;
  // On failure the handler still writes the leave sequence but leaves the modes alone.
  g_haveModes = tcgetattr(fd, &g_modes) == 0;
  g_leaveLength = 0;
  g_active = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    g_installed[i] = false;
    struct sigaction current;
    if (sigaction(kSignals[i], nullptr, &current) != 0) continue;
    // An ignored signal stays ignored, such as SIGHUP under nohup.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    if (sigaction(kSignals[i], &action, &g_previous[i]) == 0) g_installed[i] = true;
  }
  g_armed = true;
}

void SetLeaveSequence(const std::string& bytes) {
  g_active = 0;
  // Bytes past the buffer are cut: of 300, the first 256 are kept.
  g_leaveLength = std::min(bytes.size(), sizeof g_leave);
  std::memcpy(g_leave, bytes.data(), g_leaveLength);
}

void SetActive(bool active) {
  g_active = active ? 1 : 0;
}

void Disarm() {
  if (!g_armed) return;
  g_active = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    if (g_installed[i]) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_armed = false;
}

}  // namespace host::terminal_restore
