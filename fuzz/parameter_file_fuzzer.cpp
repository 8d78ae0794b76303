// WPOST.PAR as the configuration program or a user's editor may leave it: any bytes. Reading
// takes every line whole; the filing program's rewrite keeps lines 2 to 46 exactly and writes
// 46 lines whatever was read.
#include <string>

#include "fuzz_host.h"
#include "host/files/dos_error.h"
#include "kit/params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& f = fuzzing::FuzzHost::Get();
  f.Reset();
  f.WriteFile("WPOST.PAR", fuzzing::AsText(data, size));
  kit::ParameterList list;
  try {
    list = kit::ReadParameterFile(*f.host, "C:\\", 50);
  } catch (const host::DosError&) {
    fuzzing::Fail("a readable parameter file was refused");
  }
  FUZZ_CHECK(list.Count() <= 50);
  // The values the programs interpret never fail whatever the lines hold.
  (void)kit::LeadingNumber(list.Line(kit::param::kOutCounter));
  (void)kit::IsMonochrome(list);
  (void)kit::DecodePassword(list.Line(kit::param::kPassword), 64);

  const std::string drive = list.Line(kit::param::kSystemDrive);
  kit::RewriteParameterFile(*f.host, "C:\\", list, drive);
  kit::ParameterList again = kit::ReadParameterFile(*f.host, "C:\\", 50);
  FUZZ_CHECK(again.Count() == kit::kParameterLinesWritten);
  for (int n = 1; n <= kit::kParameterLinesWritten; ++n) FUZZ_CHECK(again.Line(n) == list.Line(n));
  return 0;
}
