// A drive C: laid out as the demo drive is, and a program directory with the suite's own
// programs, both removed with the test: WPOST.PAR for the user ME (password PW) and the boxes
// in C:\MAIL, the main program started as `cd <drive>; wirepost 'C:\MAIL'`.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/drive_files.h"
#include "e2e/harness.h"
#include "e2e/suite_steps.h"
#include "support/scratch_dir.h"

namespace e2e {

class SuiteDrive {
 public:
  explicit SuiteDrive(const std::vector<std::string>& suitePrograms = {"wirepost", "boxer"}) {
    drive = root / "c";
    programs = root / "programs";
    std::filesystem::create_directories(programs);
    for (const std::string& name : suitePrograms)
      std::filesystem::create_symlink(Binary(name), programs / name);
    WriteFile(drive / "MAIL" / "WPOST.PAR", CrLf(ParametersForMe()));
    for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
      std::filesystem::create_directories(drive / "MAIL" / box);
  }
  SuiteDrive(const SuiteDrive&) = delete;
  SuiteDrive& operator=(const SuiteDrive&) = delete;

  // COMMON.PAR as WPOST leaves it: signed on, so the main program opens its main menu at once.
  void SignedOn() const {
    WriteFile(drive / "COMMON.PAR",
              CrLf({"ON", "C", "C:\\MAIL", "", "", "", "", "", "", "", "", "1", "C:\\MAIL\\"}));
  }

  Options Wirepost() const {
    Options options = SuiteOnDrive(programs, drive);
    options.argv = {(programs / "wirepost").string(), "C:\\MAIL"};
    return options;
  }

  testing_support::ScratchDir scratch{"wirepost-suite"};
  std::filesystem::path root = scratch.Path(), drive, programs;
};

}  // namespace e2e
