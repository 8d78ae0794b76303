// A main program on a temporary drive C: with WPOST.PAR in C:\ and the data directory C:\MAIL,
// run from a chosen screen until it ends, starts a program or runs out of keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/recording_programs.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "kit/program.h"
#include "support/support.h"
#include "wirepost/dispatcher.h"
#include "wirepost/wirepost_state.h"

namespace wirepost_test {

using testing_support::Repeat;

// Passes keys through and lets a test look at the screen at every poll: what a screen showed
// while it waited, before the next screen replaced it.
class SnoopingKeyboard : public host::Keyboard {
 public:
  explicit SnoopingKeyboard(host::Keyboard& inner) : inner_(inner) {}
  std::string ReadKey() override {
    if (onPoll) onPoll();
    return inner_.ReadKey();
  }
  std::string PollKey() override {
    if (onPoll) onPoll();
    return inner_.PollKey();
  }
  std::string ReadKeyOrTick() override {
    if (onPoll) onPoll();
    return inner_.ReadKeyOrTick();
  }
  std::function<void()> onPoll;

 private:
  host::Keyboard& inner_;
};

// The clock as the program sees it; every wait for the next second is shown to the test too
// (the four-second message pause polls no keys).
class SnoopingClock : public host::Clock {
 public:
  explicit SnoopingClock(host::Clock& inner) : inner_(inner) {}
  std::string Date() const override { return inner_.Date(); }
  std::string Time() const override { return inner_.Time(); }
  void WaitForTick() override {
    if (onTick) onTick();
    inner_.WaitForTick();
  }
  std::function<void()> onTick;

 private:
  host::Clock& inner_;
};

struct Outcome {
  enum Kind { Ended, Started, KeysRanOut } kind = KeysRanOut;
  int status = 0;
  host::ProgramStarted start;
  // The record a chained program received.
  kit::HandoffRecord Chained() const {
    auto record = kit::DecodeChainRecord(start.chainRecord);
    EXPECT_TRUE(record.has_value()) << "not a chain record";
    return record.value_or(kit::HandoffRecord{});
  }
};

inline const std::string kPassword = "SECRET";

class WirepostTest : public ::testing::Test {
 protected:
  WirepostTest()
      : snoop(t.keys),
        clock(t.clock),
        host{t.display, t.screen, snoop, clock, *t.dosfs, t.programs, t.settings},
        state(host) {
    state.commandLine = "C:\\";
    clock.onTick = [this] {
      if (snoop.onPoll) snoop.onPoll();
    };
  }

  // A configured WPOST.PAR: drive C, directory MAIL, printer 1, user name, password; line
  // 46 the monochrome flag.
  void Configure(const std::string& monochrome = "NO") {
    std::vector<std::string> lines(46);
    lines[0] = "C";
    lines[1] = "MAIL";
    lines[2] = "1";
    lines[11] = "JSMITH";
    lines[12] = kit::EncodePassword(kPassword, t.settings.passwordOffset);
    lines[45] = monochrome;
    t.WriteLines("WPOST.PAR", lines);
    std::filesystem::create_directories(t.Path("MAIL"));
  }

  // A signed-on main program, as after a chain from the filing program.
  void SignedOn(const std::string& monochrome = "NO") {
    Configure(monochrome);
    state.record.entryAction = "ON";
  }

  Outcome Run(wirepost::Screen first = wirepost::Screen::StartUp) {
    Outcome outcome;
    try {
      wirepost::RunWirepost(state, first);
      ADD_FAILURE() << "the screen loop returned";
    } catch (const kit::EndProgram& end) {
      outcome.kind = Outcome::Ended;
      outcome.status = end.status;
    } catch (const host::ProgramStarted& start) {
      outcome.kind = Outcome::Started;
      outcome.start = start;
    } catch (const host::ScriptExhausted&) {
      outcome.kind = Outcome::KeysRanOut;
    }
    return outcome;
  }

  // Records, at every poll and every wait for the clock, whether the screen showed `text` at (row,
  // col).
  void WatchFor(int row, int col, const std::string& text) {
    snoop.onPoll = [this, row, col, text] {
      if (t.Shows(row, col, text)) ++sightings;
    };
  }

  bool MainMenuShown() const { return t.Shows(2, 35, "PC-WIREPOST"); }

  testing_support::TestHost t;
  SnoopingKeyboard snoop;
  SnoopingClock clock;
  host::Host host;
  wirepost::WirepostState state;
  int sightings = 0;
};

}  // namespace wirepost_test
