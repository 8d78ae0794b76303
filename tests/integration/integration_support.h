// What the integration tests share: skipping where the servers cannot run, server URLs, and
// the checks that a password is nowhere it must not be.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/mail_servers.h"
#include "integration/wpost_session.h"

namespace integration {

#define REQUIRE_MAIL_SERVERS()                                                            \
  if (std::string why =                                                                   \
          ::integration::WhyServersCannotRun(::integration::Servers::kDovecotAndPostfix); \
      !why.empty())                                                                       \
  GTEST_SKIP() << why
// For a test that only receives: MailServers(password, kDovecotOnly).
#define REQUIRE_DOVECOT()                                                                         \
  if (std::string why = ::integration::WhyServersCannotRun(::integration::Servers::kDovecotOnly); \
      !why.empty())                                                                               \
  GTEST_SKIP() << why

inline std::string Url(const char* scheme, int port) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
}

// Every record of a log is 80 characters.
::testing::AssertionResult AllRecords80(const std::vector<std::string>& log);
// Whether a line of the log holds the text.
bool LogHas(const std::vector<std::string>& log, const std::string& text);
// The text of a whole file (empty when missing).
std::string FileText(const std::string& hostPath);
// The clear password is in none of the drive's logs, boxes, WPOSTNET.UID and WPOST.PAR, nor
// on the last screen or in COMMON.PAR. Names the place, never the password.
::testing::AssertionResult PasswordNowhere(SuiteDrives& drives, char drive, const SessionEnd& end,
                                           const std::string& password);

}  // namespace integration
