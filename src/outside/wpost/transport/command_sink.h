// Sending through the outgoing mail command (WPOST.PAR line 4): the message on its standard
// input, its exit status deciding whether it took it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outside/wpost/transport/mail_sink.h"

namespace wpost {

// Whether the command's program is a sendmail ("sendmail", "/usr/sbin/sendmail",
// "sendmail.postfix"): every mail system's sendmail takes the envelope sender as -f.
bool IsSendmail(std::string_view program);

// The command with "-f" and the sender, as two words of their own, after a sendmail's name,
// so that bounces go to the user's address and not to the local account that runs it. Any
// other program, a sendmail given a sender of its own (-f or -r) and a sender that is empty or
// could be taken for an option are left as they are.
std::vector<std::string> WithEnvelopeSender(std::vector<std::string> argv, std::string_view sender);

class CommandSink : public MailSink {
 public:
  CommandSink(std::string commandLine, int timeoutSeconds)
      : commandLine_(std::move(commandLine)), timeoutSeconds_(timeoutSeconds) {}

  Handover Send(const BuiltMail& mail) override;

 private:
  std::string commandLine_;
  int timeoutSeconds_;
};

}  // namespace wpost
