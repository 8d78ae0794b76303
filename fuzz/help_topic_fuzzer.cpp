// HELP.FIL topic search: the file is a text file anyone may edit, so any bytes, any key. The
// page always ends with its prompt on row 25 and is left with the key the program waits for.
#include <string>

#include "fuzz_host.h"
#include "host/files/dos_error.h"
#include "kit/help.h"
#include "kit/program.h"

namespace {

const char* const kKeys[] = {"1", "2", "6", "7", "8", "9", "10", "11", "14"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  auto& f = fuzzing::FuzzHost::Get();
  f.Reset();
  // Byte 0: the key (one of the keys in use, or the next one or two bytes as they are);
  // byte 1: which program's viewer.
  std::string_view rest = fuzzing::AsText(data + 2, size - 2);
  std::string key;
  if (data[0] < 9) {
    key = kKeys[data[0]];
  } else {
    size_t length = data[0] & 1 ? 1 : 2;
    if (rest.size() < length) return 0;
    key = std::string(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  const kit::Program program = data[1] & 1 ? kit::Program::Boxer : kit::Program::Wirepost;
  f.WriteFile("HELP.FIL", rest);
  f.keys->Key(" ");
  try {
    kit::ShowHelp(*f.host, program, "C:\\", key);
  } catch (const host::DosError&) {
    fuzzing::Fail("a readable help file was refused");
  } catch (const host::ScriptExhausted&) {
    fuzzing::Fail("the space bar did not leave the help page");
  }
  FUZZ_CHECK(f.display.Text(25, 26, 28) == "PRESS SPACE BAR TO EXIT HELP");
  FUZZ_CHECK(f.keys->Empty());
  return 0;
}
