/*
 * Delivers one built mail over an SMTP connection made for that mail alone, and cuts the owner's
 * address down to the bare form the envelope takes. Password and server settings are obtained anew
 * on each send.
 */
#include "outside/wpost/transport/smtp_sink.h"

#include "outside/wpost/transport/net_smtp.h"

namespace wpost {

std::string EnvelopeSender(std::string_view ownAddress) {
  size_t open = ownAddress.rfind('<');
  size_t close = ownAddress.find('>', open == std::string_view::npos ? 0 : open);
  std::string_view address = ownAddress;
  if (open != std::string_view::npos && close != std::string_view::npos)
    address = ownAddress.substr(open + 1, close - open - 1);
  size_t b = address.find_first_not_of(" \t"), e = address.find_last_not_of(" \t");
  return b == std::string_view::npos ? "" : std::string(address.substr(b, e - b + 1));
}

Handover SmtpSink::Send(const BuiltMail& mail) {
  Secret password = password_();
  PreparedServer server = prepare_(password);
  // The second value tells the caller that the sending step ends here, as EndsStep does below.
  if (!server.error.empty()) return {false, true, server.error, server.words};
  SmtpSender sender(server.access);
  sender.WatchBytes(watch_);
  sender.StopWhen(stop_);
  NetFailure failure = sender.Send(sender_, mail.recipients, mail.bytes);
  if (!failure.Failed()) return {true, false, "", ""};
  return {false, failure.EndsStep(), failure.sentence, failure.words};
}

}  // namespace wpost
