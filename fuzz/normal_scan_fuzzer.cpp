// The normal scan over a delivered message: any bytes. Its row shows the name from the last
// "From: " line (or "To: " in the out box) before the first "Subj: " line, taken from column
// 9, as the shared label search gives it.
#include <string>

#include "boxer/boxer_state.h"
#include "boxer/boxes/box_actions.h"
#include "fuzz_host.h"
#include "host/files/dos_error.h"
#include "mailstore/envelope.h"

namespace {

// The name as the rules give it, worked out here on its own.
std::string ExpectedName(std::string_view text, std::string_view label) {
  std::string name;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (ended && line.ends_with('\r')) line.remove_suffix(1);
    if (line.find(label) != std::string_view::npos)
      name = line.size() < 9 ? "" : std::string(line.substr(8, 30));
    if (line.find("Subj: ") != std::string_view::npos) break;
    start = end + 1;
  }
  name = name.substr(0, 16);
  name.resize(16, ' ');
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto& f = fuzzing::FuzzHost::Get();
  f.Reset();
  const bool outBox = data[0] & 1;
  const std::string box = outBox ? "OUT.BOX" : "IN.BOX";
  const std::string_view message = fuzzing::AsText(data + 1, size - 1);
  f.ClearDirectory("MAIL/" + box);
  f.WriteFile("MAIL/" + box + "/MSG.001", message);

  boxer::BoxerState state(*f.host);
  state.record.dataPath = "C:\\MAIL";
  state.record.systemPath = "C:\\";
  state.record.boxName = box;
  f.keys->Key(" ");
  try {
    FUZZ_CHECK(boxer::NormalScan(state) == boxer::Screen::BoxActionMenu);
  } catch (const host::DosError&) {
    fuzzing::Fail("a readable message was refused");
  } catch (const boxer::GoTo&) {
    fuzzing::Fail("the scan of one message jumped away");
  }
  const host::Display& shown = f.keys->lastShown;
  FUZZ_CHECK(shown.Text(5, 1, 8) == " 1      ");
  FUZZ_CHECK(shown.Text(5, 9, 16) == ExpectedName(message, outBox ? "To: " : "From: "));
  return 0;
}
