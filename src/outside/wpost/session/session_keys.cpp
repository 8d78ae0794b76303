#include "outside/wpost/session/session_keys.h"

#include "kit/keys.h"

namespace wpost {

bool SessionKeys::Ends(const std::string& key) {
  return kit::IsFunctionKey(key, 10) || key == host::kCtrlC;
}

bool SessionKeys::EndRequested() {
  // Keys are taken in the order they were typed: once one waits for the menu, the keys after
  // it wait too (an F10 typed after F2 ends the session after the sending, as F10 would).
  if (end_ || !waiting_.empty()) return end_;
  std::string key = keyboard_.PollKey();
  if (Ends(key)) {
    end_ = true;
  } else if (!key.empty()) {
    waiting_.push_back(key);
  }
  return end_;
}

std::string SessionKeys::Next() {
  if (end_) return host::kCtrlC;
  if (!waiting_.empty()) {
    std::string key = waiting_.front();
    waiting_.pop_front();
    return key;
  }
  return keyboard_.ReadKey();
}

}  // namespace wpost
