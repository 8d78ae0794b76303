#include "host/terminal/terminal_clock.h"

#include <time.h>

#include <cerrno>

namespace host {

namespace {

std::string Now(const char* format) {
  // The same clock as WaitForTick's: time() may read a coarser clock that turns its second a
  // little later.
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  char text[32];
  std::size_t n = strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace

std::string SystemClock::Date() const {
  return Now("%m-%d-%Y");
}
std::string SystemClock::Time() const {
  return Now("%H:%M:%S");
}

void SystemClock::WaitForTick() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // A millisecond past the boundary, so that the time text has surely changed.
  struct timespec wait = {0, 1000000000L - now.tv_nsec + 1000000L};
  if (wait.tv_nsec >= 1000000000L) {
    wait.tv_sec = 1;
    wait.tv_nsec -= 1000000000L;
  }
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace host
