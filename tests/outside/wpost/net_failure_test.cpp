// libcurl's results in words for the session screen and the status log.
#include "outside/wpost/transport/net_failure.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wpost {
namespace {

using ::testing::HasSubstr;

// Turns CURLcode values into a NetFailure and checks its problem, its short words, its sentence
// and whether it ends the step. Describe fixes the server name and the 30 seconds, so the expected
// sentences can quote both. The table covers results told by the code alone; the tests after it
// add server replies or the library's error text to see which of these wins.
NetFailure Describe(CURLcode code, MailProtocol protocol = MailProtocol::Smtp,
                    const std::vector<std::string>& replies = {}, const char* errorText = "") {
  return DescribeCurlFailure(code, errorText, protocol, replies, "mail.example.com:587", 30);
}

// words must match whole, while sentence is just a fragment that the full sentence has to contain.
struct Mapping {
  CURLcode code;
  NetProblem problem;
  const char* words;
  const char* sentence;
  bool endsStep;
};

class CurlResults : public ::testing::TestWithParam<Mapping> {};

TEST_P(CurlResults, AreDescribed) {
  const Mapping& m = GetParam();
  NetFailure f = Describe(m.code);
  EXPECT_EQ(f.problem, m.problem);
  EXPECT_EQ(f.words, m.words);
  // The short words have to fit 11 characters; "no STARTTLS" and "bad CA file" use all of them.
  EXPECT_LE(f.words.size(), 11u);
  EXPECT_THAT(f.sentence, HasSubstr(m.sentence));
  EXPECT_EQ(f.EndsStep(), m.endsStep);
  EXPECT_TRUE(f.Failed());
}

// EndsStep is false for two rows, a message that is gone and one that is too large, since these
// concern one message and not the connection. A code without words of its own falls back to its
// number: CURLE_OUT_OF_MEMORY is 27, hence "error 27".
INSTANTIATE_TEST_SUITE_P(
    Codes, CurlResults,
    ::testing::Values(
        Mapping{CURLE_COULDNT_CONNECT, NetProblem::Refused, "refused",
                "mail.example.com:587 refused the connection", true},
        Mapping{CURLE_COULDNT_RESOLVE_HOST, NetProblem::NoHost, "no host",
                "the server name mail.example.com:587 is not known", true},
        Mapping{CURLE_OPERATION_TIMEDOUT, NetProblem::TimedOut, "time-out",
                "mail.example.com:587 stopped answering: nothing came for 30 seconds", true},
        Mapping{CURLE_LOGIN_DENIED, NetProblem::LoginDenied, "bad login",
                "refused the login name or password (WPOST.PAR lines 10 and 13)", true},
        Mapping{CURLE_PEER_FAILED_VERIFICATION, NetProblem::BadCertificate, "bad cert",
                "the certificate of mail.example.com:587 could not be verified", true},
        Mapping{CURLE_SSL_CACERT_BADFILE, NetProblem::BadSetting, "bad CA file",
                "the CA file of WPOST.PAR line 11 cannot be read", true},
        Mapping{CURLE_USE_SSL_FAILED, NetProblem::NoStartTls, "no STARTTLS", "offers no STARTTLS",
                true},
        Mapping{CURLE_SSL_CONNECT_ERROR, NetProblem::TlsFailed, "TLS failed",
                "the secure connection to mail.example.com:587 failed", true},
        Mapping{CURLE_RECV_ERROR, NetProblem::Broken, "broken",
                "the connection to mail.example.com:587 broke off", true},
        Mapping{CURLE_REMOTE_FILE_NOT_FOUND, NetProblem::Gone, "gone", "no longer on", false},
        Mapping{CURLE_FILESIZE_EXCEEDED, NetProblem::TooLarge, "too large", "larger than", false},
        Mapping{CURLE_OUT_OF_MEMORY, NetProblem::Other, "error 27",
                "mail.example.com:587: ", true}));

TEST(CurlResult, SuccessIsNoFailure) {
  NetFailure f = Describe(CURLE_OK);
  EXPECT_FALSE(f.Failed());
  EXPECT_EQ(f.sentence, "");
}

TEST(CurlResult, ARefusalNamesTheServersReply) {
  // The code tells only that sending failed; the 550 among the replies makes it a rejection. It is
  // found although "221 2.0.0 Bye" came after it, and the control character at its end becomes a
  // blank in the sentence, as the screen and log get plain text.
  NetFailure f = Describe(
      CURLE_SEND_ERROR, MailProtocol::Smtp,
      {"250 2.1.0 Ok", "550 5.1.1 <nobody@example.test>: User unknown\x07", "221 2.0.0 Bye"},
      "RCPT failed: 550");
  EXPECT_EQ(f.problem, NetProblem::Rejected);
  EXPECT_EQ(f.words, "550 5.1.1");
  EXPECT_EQ(f.sentence,
            "mail.example.com:587 refused it: \"550 5.1.1 <nobody@example.test>: User unknown \"");
  EXPECT_FALSE(f.EndsStep());  // the next message may well go
}

TEST(CurlResult, ALoginRefusalStaysALoginRefusalWhateverTheReply) {
  // The tagged NO would count as a refusal by itself, but the login code goes first, so the user
  // is pointed to the login and not to the message.
  NetFailure f = Describe(CURLE_LOGIN_DENIED, MailProtocol::Imap,
                          {"A002 NO [AUTHENTICATIONFAILED] Authentication failed."});
  EXPECT_EQ(f.problem, NetProblem::LoginDenied);
}

TEST(CurlResult, TheLibrarysWordsGoWithACertificateFailure) {
  // The library's text is added in brackets after the sentence for the code.
  NetFailure f = Describe(CURLE_PEER_FAILED_VERIFICATION, MailProtocol::Imap, {},
                          "SSL certificate problem: unable to get local issuer certificate");
  EXPECT_THAT(f.sentence, HasSubstr("(SSL certificate problem: unable to get local issuer"));
}

}  // namespace
}  // namespace wpost
