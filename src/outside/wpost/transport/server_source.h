// Receiving from the incoming server (IMAP or POP3). Each message is fetched whole into a spool
// file and, once it is in IN.BOX with every part it keeps, flagged \Seen on an IMAP server or
// remembered by its UIDL for POP3, in DataPath\WPOSTNET.UID. Nothing is expunged; POP3 deletes
// what is in IN.BOX only when asked. A message the server refuses, or one too large, stays
// unseen on the server and is remembered as set aside, so that it is not fetched again. The
// Message-IDs received for the login are kept besides (RECEIVED.IDS), so that a mail is not
// taken twice across a change of protocol, host or port.
#pragma once

#include <memory>
#include <string>

#include "host/files/dosfs.h"
#include "host/files/read_only_file.h"
#include "outside/wpost/transport/mail_source.h"
#include "outside/wpost/transport/net_memory.h"
#include "outside/wpost/transport/prepared_server.h"
#include "outside/wpost/transport/received_ids.h"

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
  FetchResult Fetch(const IncomingMail& mail, const host::RandomReader*& bytes) override;
  void SetAside(const IncomingMail& mail) override;
  int SetAsideEarlier() const override;
  void NotStored(const IncomingMail& mail) override;
  MarkResult MarkReceived(const IncomingMail& mail) override;
  FinishResult Finish() override;
  bool ReceivedBefore(std::string_view messageId) const override;
  std::string NoteReceived(std::string_view messageId) override;
  std::string EndStep() override;
  void WatchBytes(ByteWatch watch) override { watch_ = std::move(watch); }
  void StopWhen(std::function<bool()> stop) override { stop_ = std::move(stop); }

 private:
  Secret password_;
  ServerPreparation prepare_;
  host::DosFs& fs_;
  std::string dataPath_;
  PreparedServer server_;
  NetMemory memory_;
  std::unique_ptr<ReceivedIds> ids_;
  bool pop3Delete_;
  std::string name_;  // "mail.example.com:993"
  ByteWatch watch_;
  std::function<bool()> stop_;
  std::unique_ptr<host::SpoolFile> spool_;
  std::unique_ptr<RemoteBox> box_;
};

}  // namespace wpost
