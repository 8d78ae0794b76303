#include "outside/wpost/session/session_summary.h"

namespace wpost {

namespace {

void Add(StepCount& sum, const StepCount& c) {
  sum.total += c.total;
  sum.done += c.done;
  sum.kept += c.kept;
  sum.already += c.already;
  sum.stopped = sum.stopped || c.stopped;
}

std::string Of(const char* did, const StepCount& c, const char* keptWhere) {
  std::string text =
      std::string(did) + " " + std::to_string(c.done) + " of " + std::to_string(c.total);
  if (c.already > 0) text += ", " + std::to_string(c.already) + " in IN.BOX already";
  if (c.kept > 0) text += ", " + std::to_string(c.kept) + " " + keptWhere;
  return text + ".";
}

}  // namespace

void SessionTally::AddSending(const StepCount& c) {
  sent = true;
  Add(sending, c);
}

void SessionTally::AddReceiving(const StepCount& c) {
  received = true;
  Add(receiving, c);
}

std::string SessionSummary(const SessionTally& tally) {
  std::string text;
  // The blank goes before a sentence only when one already stands there.
  auto add = [&](const std::string& sentence) { text += (text.empty() ? "" : " ") + sentence; };
  if (tally.sent) {
    if (tally.sending.total > 0)
      add(Of("Sent", tally.sending, "kept in OUT.BOX"));
    else
      add(tally.sending.stopped ? "Nothing could be sent." : "Nothing to send.");
  }
  if (tally.received) {
    if (tally.receiving.total > 0)
      add(Of("Received", tally.receiving, "not received"));
    else
      add(tally.receiving.stopped ? "Nothing could be received." : "No new mail.");
  }
  return text;
}

}  // namespace wpost
