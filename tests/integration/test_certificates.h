// Certificates made with openssl for one test: a CA, a server certificate it signed for
// 127.0.0.1 and localhost, and a second CA that signed nothing of the servers'.
#pragma once

#include <string>

namespace integration {

struct TestCertificates {
  std::string caFile;       // ca.crt: verifies the servers
  std::string otherCaFile;  // other-ca.crt: does not
  std::string certFile;     // server.crt
  std::string keyFile;      // server.key
};

// Writes them into dir (which exists). Throws std::runtime_error with openssl's words.
TestCertificates MakeTestCertificates(const std::string& dir);

}  // namespace integration
