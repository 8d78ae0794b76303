// Submission of one message over SMTP (smtp:// with STARTTLS, or smtps://), logged in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outside/wpost/transport/net_curl.h"

namespace wpost {

class SmtpSender {
 public:
  explicit SmtpSender(const ServerAccess& access) : session_(access) {}

  // Hands the message (lines ended by LF or CR LF) to the server for the recipients, the
  // envelope's sender being `from` (an address without name). Succeeds only when the server
  // accepted every recipient and then the message; on the first refused recipient nothing is
  // sent.
  NetFailure Send(std::string_view from, const std::vector<std::string>& recipients,
                  std::string_view message);

  void WatchBytes(ByteWatch watch) { session_.WatchBytes(std::move(watch)); }
  void StopWhen(std::function<bool()> stop) { session_.StopWhen(std::move(stop)); }

 private:
  static size_t OnRead(char* buffer, size_t size, size_t count, void* self);

  CurlSession session_;
  std::string data_;  // the message as it goes out
  size_t sent_ = 0;
};

}  // namespace wpost
