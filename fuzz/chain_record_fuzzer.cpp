// The WIREPOST_CHAIN carrier: what arrives in the environment may come from any program. Any
// text either decodes to a record or to nothing; a record decoded, encoded and decoded again is
// the same record; and a record built from arbitrary bytes comes through encode and decode
// unchanged.
#include <string>

#include "fuzz_host.h"
#include "kit/handoff.h"

namespace {

// Splits the input at 0xFF bytes into the fourteen values and then the message list.
kit::HandoffRecord RecordFrom(std::string_view text) {
  kit::HandoffRecord record;
  int n = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\xFF', start);
    if (end == std::string_view::npos) end = text.size();
    std::string part(text.substr(start, end - start));
    if (n <= kit::HandoffRecord::kValues)
      record.Value(n++) = part;
    else if (record.messageList.size() < 350)
      record.messageList.push_back(part);
    start = end + 1;
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::AsText(data, size);
  if (auto decoded = kit::DecodeChainRecord(text)) {
    auto again = kit::DecodeChainRecord(kit::EncodeChainRecord(*decoded));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *decoded);
  }
  const kit::HandoffRecord built = RecordFrom(text);
  const std::string encoded = kit::EncodeChainRecord(built);
  // The carrier travels in an environment variable: no byte may end it early.
  FUZZ_CHECK(encoded.find('\0') == std::string::npos);
  auto back = kit::DecodeChainRecord(encoded);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(*back == built);
  return 0;
}
