// A whole host in memory for the fuzz targets: a temporary drive C: that is also the current
// directory, the in-memory screen, clock and key script, and a Programs that records starts.
// One is made per fuzzing process and reused by every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/testing/memory_console.h"
#include "host/testing/recording_programs.h"
#include "support/scratch_dir.h"

namespace fuzzing {

// A key script that keeps a copy of the display as it stood at each read, so that a target
// can look at a page after the program has cleared it again.
class RecordingKeyboard : public host::ScriptKeyboard {
 public:
  RecordingKeyboard(host::FakeClock& clock, const host::Display& display)
      : ScriptKeyboard(clock, 4), display_(display) {}
  std::string ReadKey() override {
    lastShown = display_;
    return ScriptKeyboard::ReadKey();
  }
  host::Display lastShown;

 private:
  const host::Display& display_;
};

class FuzzHost {
 public:
  // The one host of this process (made on first use).
  static FuzzHost& Get();

  // Host path below drive C:'s root.
  std::string Path(std::string_view relative) const;
  // Writes bytes to a file below the root, creating its directories.
  void WriteFile(std::string_view relative, std::string_view bytes);
  std::string ReadFile(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // Empties a directory below the root (made when missing).
  void ClearDirectory(std::string_view relative);
  // A fresh display and key script for the next input.
  void Reset();

  testing_support::ScratchDir scratch{"wirepost-fuzz"};  // left behind: the host lives on
  std::string root = scratch.Path().string();
  host::Settings settings;
  host::Display display;
  host::MemoryScreen screen;
  host::FakeClock clock;
  std::unique_ptr<RecordingKeyboard> keys;
  host::RecordingPrograms programs;
  std::unique_ptr<host::DosFs> dosfs;
  std::unique_ptr<host::Host> host;

 private:
  FuzzHost();
};

// The bytes of a fuzz input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the process with a message when a property does not hold; libFuzzer records the input.
[[noreturn]] void Fail(const char* what);
#define FUZZ_CHECK(condition)                      \
  do {                                             \
    if (!(condition)) ::fuzzing::Fail(#condition); \
  } while (0)

}  // namespace fuzzing
