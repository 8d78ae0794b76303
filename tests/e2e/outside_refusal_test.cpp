// Every outside program started by hand, without the suite's hand-off, refuses as the suite's
// programs do: "ILLEGAL ACCESS" on a plain line, the terminal left alone, a failing status.
#include "e2e/outside_support.h"

namespace e2e_outside {
namespace {

using namespace e2e;

TEST(OutsideRefusal, EveryProgramStartedWithoutItsHandOffSaysIllegalAccess) {
  Scratch scratch;
  for (const char* program : {"editor", "compose", "compose1", "config", "utility", "other"}) {
    SCOPED_TRACE(program);
    Options options;
    options.argv = {Binary(program)};
    options.unsetEnv = SuiteVariables();
    options.env["WIREPOST_DRIVE_C"] = scratch.Path().string();
    options.cwd = scratch.Path().string();
    Terminal term(options);
    auto status = term.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 1);
    EXPECT_TRUE(term.WaitForTextAtCell(1, 1, "ILLEGAL ACCESS")) << term.Dump();
    EXPECT_FALSE(term.AltScreenUsed()) << "the terminal is never taken over";
    EXPECT_TRUE(term.Restored());
  }
  EXPECT_TRUE(fs::is_empty(scratch.Path())) << "nothing is written";
}

TEST(OutsideRefusal, AGarbledChainRecordIsNoHandOff) {
  Options options;
  options.argv = {Binary("config")};
  options.unsetEnv = SuiteVariables();
  options.env["WIREPOST_CHAIN"] = "WIREPOST-CHAIN 1\nnot a record";
  Terminal term(options);
  auto status = term.WaitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 1);
  EXPECT_TRUE(term.Shows("ILLEGAL ACCESS")) << term.Dump();
}

}  // namespace
}  // namespace e2e_outside
