// The keys of a session while mail moves: F10 and Ctrl-C end the session (the message at hand
// is left where it was and the main program follows); any other key waits for the session's
// own menu, and so do the keys typed after it.
#pragma once

#include <deque>
#include <string>

#include "host/terminal/console.h"

namespace wpost {

class SessionKeys {
 public:
  explicit SessionKeys(host::Keyboard& keyboard) : keyboard_(keyboard) {}

  // Looks for a key without waiting; true from the first F10 or Ctrl-C on.
  bool EndRequested();
  // The next key for the menu: one that came meanwhile, else one read now (which may wait for
  // up to a second and give "").
  std::string Next();

  static bool Ends(const std::string& key);

 private:
  host::Keyboard& keyboard_;
  std::deque<std::string> waiting_;
  bool end_ = false;
};

}  // namespace wpost
