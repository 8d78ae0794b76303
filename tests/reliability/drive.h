// The drive the reliability tests run the flows on, a way to run the flow driver, and the
// invariant check of a drive after a flow was cut short.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace reliability {

namespace fs = std::filesystem;

// Makes the drive at `root`: WPOST.PAR (46 lines, user ME, counter 7) and, under MAIL, IN.BOX
// with two messages, OUT.BOX with a taken OUT.007, an empty SENT.BOX and WORK.BOX holding a
// MSG.001 of its own and a note. Every message has contents of its own, so the check can
// tell where each one went. With largeMessage, IN.BOX's first message is longer than the file
// layer's write buffer, so that copying it takes several writes.
void MakeDrive(const fs::path& root, bool largeMessage = false);

// Files by path relative to the root, with their bytes.
std::map<std::string, std::string> Files(const fs::path& root);

struct Outcome {
  bool exited = false;
  int code = -1;
  int signal = 0;
  std::string output;  // standard output
  // The line "name: value" of the output, or nothing.
  std::optional<std::string> Value(const std::string& name) const;
  bool Completed() const { return exited && code == 0 && Value("result") == "ok"; }
  std::string Describe() const;
};

// Runs the flow driver on the drive. killAt > 0 preloads the kill library to end it at that
// file-changing call; killAt == 0 preloads it to count the calls only; killAt < 0 runs it
// without. `env` is set over the environment.
Outcome RunFlow(const std::string& flow, const fs::path& root, long killAt,
                const std::map<std::string, std::string>& env = {});

// What a flow may leave behind.
struct FlowRules {
  std::string flow;
  std::set<std::string> mayVanish;  // paths of messages the flow deletes
  std::set<std::string> newBoxes;   // boxes the flow may make ("MAIL/NEWBOX.BOX")
  std::set<std::string> goneBoxes;  // boxes the flow may remove
  bool largeMessage = false;        // the drive's first message is a long one
};

// The invariant after a kill (or a fault): WPOST.PAR whole with 46 lines, every line as
// before except the counter (between its old and its final value) and, for a configuration
// save, the monochrome line; every message that was there before in exactly one place (zero
// or one for those the flow deletes); every file the flow made either empty (a reserved
// out-box name), or one of the stages its flow documents (the envelope, the envelope with
// the editor's text, the whole message); boxes as before but those the flow makes or
// removes. `finished` is the drive after the flow ran to its end. Returns the problems.
std::vector<std::string> CheckDrive(const fs::path& root,
                                    const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& finished,
                                    const FlowRules& rules);

// The temporary files (names starting with ".") left on the drive.
std::vector<std::string> TemporaryFiles(const fs::path& root);

}  // namespace reliability
