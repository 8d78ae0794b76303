// TCP ports on 127.0.0.1 for a test's servers, which no other test on this machine is given
// while the lease lasts.
//
// A port found free by binding and releasing it is free only for that moment: a test running
// at the same time (in this tree or in another) may be given the same one before its server
// binds it. So each leased port is also locked machine-wide, one byte per port of a lock file
// in /tmp, until the lease ends or its process dies. The ports lie below the kernel's range
// for outgoing connections, so that no client socket takes one in the meantime either.
//
//   PortLease ports(6);        // ports.Ports()[0] ... [5], all different, nothing listening
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace integration {

// Ports from first to last, both included.
struct PortRange {
  int first, last;
};

// The ports leases come from, given the kernel's range for outgoing connections as
// /proc/sys/net/ipv4/ip_local_port_range gives it ("32768\t60999"): up to 8192 ports below
// it, or above it when there is no room below.
PortRange LeasablePorts(const std::string& localPortRange);
PortRange LeasablePorts();  // from this machine's range

inline constexpr const char* kPortLockFile = "/tmp/wirepost-ports.lock";

class PortLease {
 public:
  // Throws std::runtime_error when fewer than `count` ports of the range are unlocked and
  // free to bind.
  explicit PortLease(size_t count, PortRange range = LeasablePorts(),
                     const std::string& lockFile = kPortLockFile);
  ~PortLease();
  PortLease(const PortLease&) = delete;
  PortLease& operator=(const PortLease&) = delete;

  const std::vector<int>& Ports() const { return ports_; }

 private:
  int lockFile_ = -1;
  std::vector<int> ports_;
};

}  // namespace integration
