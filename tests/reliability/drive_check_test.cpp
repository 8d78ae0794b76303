// The invariant check itself: each kind of damage a cut-short flow could do is found.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "drive.h"
#include "support/scratch_dir.h"

namespace {

using namespace reliability;

// The directory must already exist. The temporary stream closes at the end of the statement, so
// the bytes are in the file before the check reads it.
void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// One way to spoil a fresh drive, with the text its first reported problem must contain.
struct Damage {
  const char* what;
  std::function<void(const fs::path&)> apply;
  const char* found;  // part of the problem reported
};

TEST(DriveCheck, FindsEveryKindOfDamage) {
  const testing_support::ScratchDir scratch("wirepost-check");
  const fs::path& base = scratch.Path();
  const fs::path clean = base / "clean";
  MakeDrive(clean);
  const auto before = Files(clean);
  const FlowRules rules{"answer", {}, {}, {}};
  // An untouched drive must give no problems, or the cases below would prove nothing.
  EXPECT_TRUE(CheckDrive(clean, before, before, rules).empty());

  const Damage damages[] = {
      {"WPOST.PAR cut off", [](const fs::path& r) { fs::resize_file(r / "WPOST.PAR", 100); },
       "WPOST.PAR has"},
      {"WPOST.PAR gone", [](const fs::path& r) { fs::remove(r / "WPOST.PAR"); },
       "WPOST.PAR is missing"},
      {"a line of WPOST.PAR changed",
       [](const fs::path& r) {
         std::string par = Files(r).at("WPOST.PAR");
         par.replace(par.find("line 5"), 6, "line X");
         Write(r / "WPOST.PAR", par);
       },
       "WPOST.PAR line 5"},
      {"a message lost", [](const fs::path& r) { fs::remove(r / "MAIL/IN.BOX/MSG.002"); },
       "MSG.002 is in 0 places"},
      {"a message in two boxes",
       [](const fs::path& r) {
         fs::copy_file(r / "MAIL/IN.BOX/MSG.002", r / "MAIL/SENT.BOX/MSG.002");
       },
       "MSG.002 is in 2 places"},
      {"a message half written",
       [](const fs::path& r) { Write(r / "MAIL/OUT.BOX/OUT.008", "From:   ME\r\nTo:"); },
       "OUT.008 is half written"},
      {"a message changed",
       [](const fs::path& r) { fs::resize_file(r / "MAIL/IN.BOX/MSG.001", 10); },
       "MSG.001 is in 0 places"},
      {"a box gone", [](const fs::path& r) { fs::remove_all(r / "MAIL/SENT.BOX"); },
       "SENT.BOX is gone"},
      {"a box made", [](const fs::path& r) { fs::create_directory(r / "MAIL/X.BOX"); },
       "X.BOX was made"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const fs::path root = base / "damaged";
    // MakeDrive rewrites its own files but removes no others, so the previous case's damage has to
    // be cleared first.
    fs::remove_all(root);
    MakeDrive(root);
    d.apply(root);
    // With before also standing as the finished drive, no new contents are allowed except an empty
    // file.
    const auto problems = CheckDrive(root, before, before, rules);
    ASSERT_FALSE(problems.empty());
    // One damage can cause several problems: the shortened MSG.001 is first in 0 places, then also
    // half written. Only the first is compared.
    EXPECT_NE(problems.front().find(d.found), std::string::npos) << problems.front();
  }
  // What the flow is allowed: an empty reserved name, and the stages of the file it makes.
  const fs::path done = base / "done";
  MakeDrive(done);
  const std::string reply =
      "From:   ME\r\nTo:     ALICE\r\nCC:     \r\nSubj:   RE: Lunch\r\nText: \r\nYes.\r\n";
  Write(done / "MAIL/OUT.BOX/OUT.008", reply);
  const auto finished = Files(done);
  // The middle stage ends just after the "Text: " line, where Stages cuts the envelope.
  for (const std::string& stage : {std::string(), reply.substr(0, reply.find("Yes.")), reply}) {
    const fs::path root = base / "stage";
    fs::remove_all(root);
    MakeDrive(root);
    Write(root / "MAIL/OUT.BOX/OUT.008", stage);
    EXPECT_TRUE(CheckDrive(root, before, finished, rules).empty()) << stage;
  }
}

}  // namespace
