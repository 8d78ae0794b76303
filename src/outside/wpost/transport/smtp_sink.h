// Sending to the outgoing server of WPOST.PAR line 8 over SMTP, logged in, one connection for
// each message.
#pragma once

#include <string>
#include <string_view>

#include "outside/wpost/transport/byte_watch.h"
#include "outside/wpost/transport/mail_sink.h"
#include "outside/wpost/transport/prepared_server.h"

namespace wpost {

// The SMTP envelope's sender: the address of the own address (line 6), without its name.
std::string EnvelopeSender(std::string_view ownAddress);

class SmtpSink : public MailSink {
 public:
  // `password` gives the password for each message's connection, `prepare` the server for it;
  // a server whose settings cannot be used refuses every message.
  SmtpSink(std::function<Secret()> password, ServerPreparation prepare, std::string ownAddress,
           ByteWatch watch)
      : password_(std::move(password)),
        prepare_(std::move(prepare)),
        sender_(EnvelopeSender(ownAddress)),
        watch_(std::move(watch)) {}

  Handover Send(const BuiltMail& mail) override;
  void StopWhen(std::function<bool()> stop) override { stop_ = std::move(stop); }

 private:
  std::function<Secret()> password_;
  ServerPreparation prepare_;
  std::string sender_;
  ByteWatch watch_;
  std::function<bool()> stop_;
};

}  // namespace wpost
