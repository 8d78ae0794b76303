// The message screens on the filing program's test drive: a box whose scan holds the messages
// written into it, the user "ME" on line 12 of WPOST.PAR, and the out-box counter at 7.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "boxer/messages/messages.h"
#include "boxes_fixture.h"
#include "kit/handoff.h"

namespace boxer_tests {

using Lines = std::vector<std::string>;

class MessagesTest : public BoxerTest {
 protected:
  MessagesTest() { WriteCounter(" 7"); }

  void WriteCounter(const std::string& counter) {
    Lines lines = ParamLines(counter);
    lines[11] = "ME";
    t.WriteLines("WPOST.PAR", lines);
    LoadParams();
  }
  std::string Counter() const { return t.ReadLines("WPOST.PAR").at(32); }

  // Writes the messages into the box and makes them the scan the reader works on, in order.
  void Box(const std::string& box, const std::vector<std::pair<std::string, Lines>>& messages) {
    fs::create_directories(Path(box));
    state.record.boxName = box;
    state.scan.ClearEntries();
    for (const auto& [name, lines] : messages) {
      Message(box, name, lines);
      state.scan.KeepEntry(name);
    }
  }

  // Shows message n and plays the keys already scripted until the reader hands over.
  Ended Read(int n) {
    return Call([&] { return boxer::ReadMessage(state, n); });
  }

  // The record a program start handed over.
  kit::HandoffRecord Handed(const Ended& ended) const {
    auto record = kit::DecodeChainRecord(ended.start.chainRecord);
    EXPECT_TRUE(record.has_value());
    return record.value_or(kit::HandoffRecord{});
  }

  // The files of a box, sorted.
  std::vector<std::string> Files(const std::string& box) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path(box))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  Lines MessageLines(const std::string& box, const std::string& name) const {
    return t.ReadLines("MAIL/" + box + "/" + name);
  }
};

// n numbered lines "line 1" ...
inline Lines Numbered(int n, const std::string& prefix = "line ") {
  Lines lines;
  for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

}  // namespace boxer_tests
