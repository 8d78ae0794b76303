// What /proc tells about a running program.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// User plus system time in seconds (utime + stime of /proc/PID/stat, in clock ticks).
double CpuSeconds(pid_t pid);
// Time on a CPU in seconds to the nanosecond (/proc/PID/schedstat); CpuSeconds where the
// kernel does not keep it.
double RunSeconds(pid_t pid);
// A "Vm..." line of /proc/PID/status in kB (VmHWM: the peak resident memory); -1 if missing.
long StatusKb(pid_t pid, const std::string& field);
// Bytes the program has passed to write(2) and its kind (wchar of /proc/PID/io); -1 if missing.
long long WrittenBytes(pid_t pid);
// Calls of write(2) and its kind (syscw of /proc/PID/io); -1 if missing.
long long WriteCalls(pid_t pid);
// The times the program has gone to sleep (voluntary_ctxt_switches of /proc/PID/status): a
// waiting program that wakes up, does something and sleeps again counts one each time. Being
// preempted on a busy machine (the nonvoluntary switches) is no wake-up and not counted.
long long Sleeps(pid_t pid);

}  // namespace bench
