// A server that answers, but a byte at a time: the transfer has a deadline of its own (twice
// the time-out and a second for every 16 KB moved), so the session ends with a time-out in seconds
// instead of receiving for hours, the mail stays on the server, and the main program follows.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "host/testing/memory_console.h"
#include "integration/integration_support.h"
#include "integration/test_certificates.h"
#include "integration/trickling_server.h"

namespace integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class Trickle : public ::testing::TestWithParam<TricklingServer::Protocol> {};

TEST_P(Trickle, ATrickleIsATimeOutAndTheMailStaysOnTheServer) {
  const bool imap = GetParam() == TricklingServer::Protocol::Imaps;
  SuiteDrives drives;
  const std::string dir = (drives.t.root / "tls").string();
  std::filesystem::create_directories(dir);
  TestCertificates tls = MakeTestCertificates(dir);
  // 100,000 bytes at one every 0.3 s: more than 8 hours.
  TricklingServer server(GetParam(), tls, 100000, 300);
  drives.WriteParameters(
      'C',
      {"", Url(imap ? "imaps" : "pop3s", server.Port()), "alice", tls.caFile, /*pop3Delete=*/true},
      NewPassword());

  const auto start = std::chrono::steady_clock::now();
  SessionEnd end = drives.Run('C', "AUTO2", 2);
  const auto took = std::chrono::steady_clock::now() - start;

  ASSERT_TRUE(server.Trickling()) << end.results;
  EXPECT_THAT(end.results, HasSubstr("Mail 1 not received: 127.0.0.1:" +
                                     std::to_string(server.Port()) + " was too slow"));
  EXPECT_LT(took, std::chrono::seconds(120)) << "the deadline is seconds, not hours";
  EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty());
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "not received: too slow"));
  EXPECT_EQ(end.started, "WIREPOST");
  // Neither flagged seen nor deleted: it stays on the server as it was.
  EXPECT_THAT(server.Commands(), Not(HasSubstr("STORE")));
  EXPECT_THAT(server.Commands(), Not(HasSubstr("DELE")));
}

// The menu's keys from a script; while the message trickles in, F10 (once).
class F10WhileTrickling : public host::Keyboard {
 public:
  F10WhileTrickling(const TricklingServer& server, host::Keyboard& menu)
      : server_(server), menu_(menu) {}
  std::string ReadKey() override { return menu_.ReadKey(); }
  std::string PollKey() override {
    if (pressed_ || !server_.Trickling()) return "";
    pressed_ = true;
    return host::keys::F(10);
  }

 private:
  const TricklingServer& server_;
  host::Keyboard& menu_;
  bool pressed_ = false;
};

TEST_P(Trickle, F10EndsTheTransferAtOnceAndTheMainProgramFollows) {
  const bool imap = GetParam() == TricklingServer::Protocol::Imaps;
  SuiteDrives drives;
  const std::string dir = (drives.t.root / "tls").string();
  std::filesystem::create_directories(dir);
  TestCertificates tls = MakeTestCertificates(dir);
  TricklingServer server(GetParam(), tls, 100000, 300);
  drives.WriteParameters(
      'C',
      {"", Url(imap ? "imaps" : "pop3s", server.Port()), "alice", tls.caFile, /*pop3Delete=*/true},
      NewPassword());
  drives.t.keys.KeyWhenAsked(host::keys::F(3));
  F10WhileTrickling keyboard(server, drives.t.keys);

  const auto start = std::chrono::steady_clock::now();
  SessionEnd end = drives.Run('C', "ON", 20, {}, &keyboard);  // a deadline far off
  const auto took = std::chrono::steady_clock::now() - start;

  ASSERT_TRUE(server.Trickling()) << end.results;
  EXPECT_THAT(end.results, HasSubstr("Mail 1 not received: the session was ended by the user; "
                                     "it stays on the server."));
  EXPECT_THAT(end.results, HasSubstr("Receiving stopped early: 1 mail not received stays on the "
                                     "server for the next session."));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "1 stays on the server"));
  EXPECT_LT(took, std::chrono::seconds(20)) << "ended by the deadline, not by F10";
  EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty());
  EXPECT_EQ(end.started, "WIREPOST");
  EXPECT_THAT(end.commonPar, HasSubstr("ON\r\n"));
  EXPECT_THAT(server.Commands(), Not(HasSubstr("DELE")));
}

// A message announced larger than wpost takes is set aside: it stays unseen on the server, the
// session goes on, and the next session does not fetch it again.
TEST(SetAside, AMessageTooLargeOnTheServerIsNotFetchedAgain) {
  SuiteDrives drives;
  const std::string dir = (drives.t.root / "tls").string();
  std::filesystem::create_directories(dir);
  TestCertificates tls = MakeTestCertificates(dir);
  TricklingServer server(TricklingServer::Protocol::Imaps, tls, 70000000, 300);
  drives.WriteParameters('C', {"", Url("imaps", server.Port()), "alice", tls.caFile},
                         NewPassword());

  SessionEnd first = drives.Run('C', "AUTO2", 20);
  EXPECT_THAT(first.results, HasSubstr("Mail 1 not received: the message is larger than wpost "
                                       "takes; it is set aside on the server. It is not fetched "
                                       "again."));
  EXPECT_TRUE(LogHas(drives.StatusLog('C'), "set aside: too large"));
  EXPECT_THAT(server.Commands(), HasSubstr("-FLAGS"));  // left unseen
  EXPECT_THAT(drives.Box('C', "IN.BOX"), IsEmpty());

  const size_t fetchesBefore = server.Commands().find("FETCH");
  SessionEnd second = drives.Run('C', "AUTO2", 20);
  EXPECT_THAT(second.results, HasSubstr("1 mail set aside earlier stays on the server."));
  EXPECT_EQ(server.Commands().find("FETCH", fetchesBefore + 1), std::string::npos)
      << "fetched again:\n"
      << server.Commands();
  EXPECT_EQ(second.started, "WIREPOST");
}

INSTANTIATE_TEST_SUITE_P(Protocols, Trickle,
                         ::testing::Values(TricklingServer::Protocol::Imaps,
                                           TricklingServer::Protocol::Pop3s),
                         [](const auto& info) {
                           return info.param == TricklingServer::Protocol::Imaps ? "Imaps"
                                                                                 : "Pop3s";
                         });

}  // namespace
}  // namespace integration
