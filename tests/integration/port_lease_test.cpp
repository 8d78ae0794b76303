// Leased ports: where they come from, and that a leased port is given to no other lease, in
// this process or another, until the lease ends.
#include "integration/port_lease.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace integration {
namespace {

namespace fs = std::filesystem;

TEST(PortLease, PortsComeFromOutsideTheRangeOfOutgoingConnections) {
  struct Case {
    const char* kernel;
    int first, last;
  };
  for (const Case& c : {Case{"32768\t60999\n", 24576, 32767}, Case{"10000 60999", 1808, 9999},
                        Case{"1024 60999", 61000, 65535}, Case{"", 24576, 32767},
                        Case{"not numbers", 24576, 32767}}) {
    PortRange range = LeasablePorts(c.kernel);
    EXPECT_EQ(range.first, c.first) << c.kernel;
    EXPECT_EQ(range.last, c.last) << c.kernel;
  }
  EXPECT_THROW(LeasablePorts("2000 64999"), std::runtime_error);
}

// Whether a lease of the port can be had in a process of its own.
bool LeasableInAnotherProcess(PortRange range, const std::string& lockFile) {
  pid_t pid = fork();
  if (pid == 0) {
    try {
      PortLease lease(1, range, lockFile);
      _exit(0);
    } catch (const std::runtime_error&) {
      _exit(1);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PortLease, ALeasedPortIsGivenToNoOtherLeaseUntilTheLeaseEnds) {
  // A port that no other test on this machine is given meanwhile, tried through a lock file
  // of this test's own, as a range of one.
  PortLease held(1);
  const int port = held.Ports()[0];
  const PortRange only{port, port};
  const testing_support::ScratchDir dir("wirepost-lease");
  const std::string lockFile = (dir / "ports.lock").string();

  {
    PortLease first(1, only, lockFile);
    EXPECT_EQ(first.Ports(), std::vector<int>{port});
    // Any user's tests share the file.
    EXPECT_EQ(fs::status(lockFile).permissions() & fs::perms::all, fs::perms(0666));
    EXPECT_THROW(PortLease(1, only, lockFile), std::runtime_error);
    EXPECT_FALSE(LeasableInAnotherProcess(only, lockFile));
  }
  EXPECT_TRUE(LeasableInAnotherProcess(only, lockFile));

  // A port something listens on is not given, although no lease holds it.
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  EXPECT_THROW(PortLease(1, only, lockFile), std::runtime_error);
  close(listener);
}

}  // namespace
}  // namespace integration
