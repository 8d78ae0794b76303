// Sending through the outgoing mail command (WPOST.PAR line 4): the message on its standard
// input, its exit status deciding whether it took it.
#pragma once

#include <string>

#include "outside/wpost/transport/mail_sink.h"

namespace wpost {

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
