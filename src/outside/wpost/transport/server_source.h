// Receiving from the incoming server (IMAP or POP3). Each message is fetched whole and, once it
// is in IN.BOX, flagged \Seen on an IMAP server or remembered by its UIDL for POP3, in
// DataPath\WPOSTNET.UID. Nothing is expunged; POP3 deletes what is in IN.BOX only when asked.
#pragma once

#include <memory>
#include <string>

#include "host/dosfs.h"
#include "outside/wpost/transport/mail_source.h"
#include "outside/wpost/transport/net_memory.h"
#include "outside/wpost/transport/prepared_server.h"

namespace wpost {

class RemoteBox;

class ServerSource : public MailSource {
 public:
  ServerSource(Secret password, ServerPreparation prepare, host::DosFs& fs,
               const std::string& dataPath, bool pop3Delete);
  ~ServerSource() override;

  SourceProblem Prepare() override;
  std::string Connecting() const override { return "Connecting to " + name_; }
  SourceProblem List(std::vector<IncomingMail>& mails) override;
  std::string NothingNew() const override { return "There is no new mail on " + name_ + "."; }
  std::string Where() const override { return "on the server"; }
  FetchResult Fetch(const IncomingMail& mail, std::string& bytes) override;
  void NotStored(const IncomingMail& mail) override;
  MarkResult MarkReceived(const IncomingMail& mail) override;
  FinishResult Finish() override;
  void WatchBytes(ByteWatch watch) override { watch_ = std::move(watch); }

 private:
  Secret password_;
  ServerPreparation prepare_;
  PreparedServer server_;
  NetMemory memory_;
  bool pop3Delete_;
  std::string name_;  // "mail.example.com:993"
  ByteWatch watch_;
  std::unique_ptr<RemoteBox> box_;
};

}  // namespace wpost
