// COMMON.PAR as an outside program may leave it: any bytes. A file of 13 lines or more is read
// into the record and deleted; a shorter one is refused with "input past end of file" and left
// on the disk. Writing the record back and reading it again gives the same values, less the
// carriage returns and line feeds that cannot be part of a line.
#include <string>

#include "fuzz_host.h"
#include "host/files/dos_error.h"
#include "kit/handoff.h"

namespace {

std::string WithoutBreaks(std::string value) {
  std::erase(value, '\r');
  std::erase(value, '\n');
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& f = fuzzing::FuzzHost::Get();
  f.Reset();
  f.WriteFile(kit::kHandoffFileName, fuzzing::AsText(data, size));
  kit::HandoffRecord record;
  try {
    kit::ReadHandoffFile(*f.host, record);
  } catch (const host::DosError& e) {
    FUZZ_CHECK(e.code == host::dos::kInputPastEnd);
    FUZZ_CHECK(f.Exists(kit::kHandoffFileName));
    return 0;
  }
  FUZZ_CHECK(!f.Exists(kit::kHandoffFileName));

  kit::WriteHandoffFile(*f.host, record);
  kit::HandoffRecord again;
  kit::ReadHandoffFile(*f.host, again);
  for (int n = 1; n <= kit::HandoffRecord::kFileValues; ++n)
    FUZZ_CHECK(again.Value(n) == WithoutBreaks(record.Value(n)));
  return 0;
}
