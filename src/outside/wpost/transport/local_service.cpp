/*
 * Turns mail addresses into directory names and writes a message into one Maildir for each
 * distinct name. Send hands the recipients to DeliverLocally, which settles all targets before it
 * touches the disk. A reason it returns concerns this message alone, so sending may go on; a
 * DosError it throws becomes a Handover with stopAll set.
 */
#include "outside/wpost/transport/local_service.h"

#include <cctype>
#include <set>

#include "outside/wpost/transport/failure_text.h"

namespace wpost {

std::string LocalMailboxName(std::string_view address) {
  std::string_view local = address.substr(0, address.find('@'));
  std::string name;
  for (char c : local.substr(0, 64)) {
    bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    name += plain && static_cast<unsigned char>(c) < 0x80 ? c : '_';
  }
  // Dropping the leading dots rules out "." and "..": "..a b@x" has become "..a_b" here and ends
  // as "a_b", while "..@x" leaves nothing.
  size_t start = name.find_first_not_of('.');
  if (start == std::string::npos) return "";
  return name.substr(start);
}

Maildir LocalMaildir(const host::DosFs& fs, const std::string& dataPath, const std::string& name) {
  return Maildir(fs.HostPath(dataPath + "\\" + kLocalServiceDir + "\\" + name));
}

std::string DeliverLocally(host::DosFs& fs, const std::string& dataPath,
                           const std::vector<std::string>& recipients, std::string_view message) {
  std::vector<Maildir> targets;
  std::set<std::string> seen;
  for (const std::string& recipient : recipients) {
    std::string name = LocalMailboxName(recipient);
    // Nothing has been written yet, so one bad recipient means that nobody gets the message.
    if (name.empty()) return "bad recipient " + recipient;
    // The upper-case key serves only for comparing: Ann@x and ANN@y give one delivery, into the
    // Maildir spelled "Ann".
    std::string key;
    for (char c : name) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (seen.insert(key).second) targets.push_back(LocalMaildir(fs, dataPath, name));
  }
  std::string serviceDir = dataPath + "\\" + kLocalServiceDir;
  if (!fs.IsDirectory(serviceDir)) fs.MkDir(serviceDir);
  for (const Maildir& target : targets) {
    target.Create();
    target.Deliver(message);
  }
  return "";
}

Handover LocalServiceSink::Send(const BuiltMail& mail) {
  try {
    std::string refused = DeliverLocally(fs_, dataPath_, mail.recipients, mail.bytes);
    if (!refused.empty())
      return {false, false, "the local mail service refused it (" + refused + ")", "bad address"};
    return {true, false, "", ""};
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    return {false, true, "the local mail service could not store it: " + f.sentence, f.words};
  }
}

}  // namespace wpost
