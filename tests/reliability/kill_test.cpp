// Kill tests: each changing flow of the filing program is run once for every file-changing
// call it makes, and ended with SIGKILL just before that call. After every kill the drive must
// keep its invariant and the next start of the program must work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "drive.h"
#include "support/scratch_dir.h"

namespace reliability {
void PrintTo(const FlowRules& rules, std::ostream* os) {
  *os << rules.flow;
}
}  // namespace reliability

namespace {

using namespace reliability;

class KillTest : public ::testing::TestWithParam<FlowRules> {
 protected:
  fs::path Fresh(const std::string& name) {
    fs::path root = base_ / name;
    fs::remove_all(root);
    MakeDrive(root, GetParam().largeMessage);
    return root;
  }
  testing_support::ScratchDir scratch_{"wirepost-kill"};
  fs::path base_ = scratch_.Path();
};

std::string Name(const FlowRules& rules) {
  std::string name = rules.flow;
  std::erase(name, '-');
  return name;
}

TEST_P(KillTest, EveryKillPointKeepsTheDriveWhole) {
  const FlowRules& rules = GetParam();
  // The run to its end: the number of kill points and the drive as the flow leaves it.
  const fs::path whole = Fresh("whole");
  const auto before = Files(whole);
  const Outcome counted = RunFlow(rules.flow, whole, 0);
  ASSERT_TRUE(counted.Completed()) << counted.Describe();
  const long points = std::atol(counted.Value("calls").value_or("0").c_str());
  ASSERT_GT(points, 0);
  const auto finished = Files(whole);
  for (const auto& problem : CheckDrive(whole, before, finished, rules))
    ADD_FAILURE() << "after the whole flow: " << problem;

  for (long n = 1; n <= points; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n) + " of " + std::to_string(points));
    const fs::path root = Fresh("kill");
    const Outcome killed = RunFlow(rules.flow, root, n);
    ASSERT_EQ(killed.signal, SIGKILL) << killed.Describe();
    for (const auto& problem : CheckDrive(root, before, finished, rules)) ADD_FAILURE() << problem;
    const Outcome next = RunFlow("start", root, -1);
    EXPECT_TRUE(next.Completed()) << "the next start: " << next.Describe();
  }
  std::cout << "[ KILLS    ] " << rules.flow << ": " << points << " kill points, all passed\n";
  RecordProperty("kill_points", static_cast<int>(points));
}

INSTANTIATE_TEST_SUITE_P(
    Flows, KillTest,
    ::testing::Values(FlowRules{"allocate", {}, {}, {}, false},
                      FlowRules{"answer", {}, {}, {}, false},
                      FlowRules{"forward", {}, {}, {}, false},
                      FlowRules{"forward-comments", {}, {}, {}, false},
                      FlowRules{"file", {}, {}, {}, false},
                      // A purged message goes to the purged mail: it is always in one place.
                      FlowRules{"purge", {}, {}, {}, false},
                      FlowRules{"box-create", {}, {"MAIL/NEWBOX.BOX"}, {}, false},
                      FlowRules{"box-purge", {}, {}, {"MAIL/WORK.BOX"}, false},
                      FlowRules{"config", {}, {}, {}, false}),
    [](const auto& info) { return Name(info.param); });

// A forward of a message longer than the write buffer: the copy takes several writes, and a
// kill between two of them must not leave a forward that ends in the middle of the copy.
INSTANTIATE_TEST_SUITE_P(LongMessage, KillTest,
                         ::testing::Values(FlowRules{"forward", {}, {}, {}, true}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
