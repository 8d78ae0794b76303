/*
 * Makes short-lived TLS files with the openssl program: two unrelated CAs, and a server key and
 * certificate signed by the first. A client that trusts only the second has no CA for the server's
 * certificate.
 */
#include "integration/test_certificates.h"

#include <fstream>
#include <stdexcept>

#include "integration/child_process.h"

namespace integration {

namespace {

constexpr const char* kOpenssl = "/usr/bin/openssl";

// Throws with the program's output on a nonzero exit, so no later step builds on a file that was
// not made.
void Openssl(const std::vector<std::string>& args) {
  std::vector<std::string> argv{kOpenssl};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string output;
  if (RunToEnd(argv, &output) != 0)
    throw std::runtime_error("openssl " + args[0] + " failed: " + output);
}

void SelfSignedCa(const std::string& dir, const std::string& name, const std::string& subject) {
  // -nodes leaves the key unencrypted, so openssl asks for no passphrase.
  Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
           "-days", "2", "-subj", subject, "-keyout", dir + "/" + name + ".key", "-out",
           dir + "/" + name + ".crt"});
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& dir) {
  TestCertificates made{dir + "/ca.crt", dir + "/other-ca.crt", dir + "/server.crt",
                        dir + "/server.key"};
  SelfSignedCa(dir, "ca", "/CN=Wirepost Test CA");
  SelfSignedCa(dir, "other-ca", "/CN=Some Other CA");
  Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
           "/CN=localhost", "-keyout", made.keyFile, "-out", dir + "/server.csr"});
  // Clients match the certificate against the host they connect to, hence both name and address.
  // The temporary stream closes at the statement's end, so the file is complete when openssl reads
  // it.
  std::ofstream(dir + "/server.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                        "basicConstraints=CA:FALSE\n"
                                        "extendedKeyUsage=serverAuth\n";
  Openssl({"x509", "-req", "-days", "2", "-in", dir + "/server.csr", "-CA", made.caFile, "-CAkey",
           dir + "/ca.key", "-CAcreateserial", "-extfile", dir + "/server.ext", "-out",
           made.certFile});
  return made;
}

}  // namespace integration
