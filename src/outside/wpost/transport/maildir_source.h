// Receiving from a Maildir: the messages nobody has read (all of new/, and those of cur/ without
// the seen flag), each flagged seen in cur/ once it is in IN.BOX. A message that cannot be
// received (larger than wpost takes, not a plain file) stays where it is and is remembered in
// WPOSTNET.UID, so that it is not tried again every session.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "host/files/dosfs.h"
#include "host/files/read_only_file.h"
#include "outside/wpost/transport/mail_source.h"
#include "outside/wpost/transport/maildir.h"
#include "outside/wpost/transport/net_memory.h"

namespace wpost {

// The Maildir is listed kListedAtOnce messages at a time, so that a backlog of any size takes
// the same memory.
inline constexpr size_t kListedAtOnce = 2000;

class MaildirSource : public MailSource {
 public:
  // `serviceDir`, the DOS path of the local service's directory, is given when the Maildir is
  // the local service's: it is then made when missing. `settingLine` is the WPOST.PAR line
  // that names any other Maildir; `listedAtOnce` how many mails a part of the listing holds.
  MaildirSource(host::DosFs& fs, const std::string& dataPath, Maildir maildir,
                std::string serviceDir, int settingLine, size_t listedAtOnce = kListedAtOnce)
      : fs_(fs),
        memory_(fs, dataPath),
        maildir_(std::move(maildir)),
        serviceDir_(std::move(serviceDir)),
        settingLine_(settingLine),
        listedAtOnce_(listedAtOnce) {}

  SourceProblem List(std::vector<IncomingMail>& mails) override;
  size_t Waiting(size_t) const override { return waiting_; }
  More ListMore(std::vector<IncomingMail>& mails) override;
  std::string NothingNew() const override { return "There is no new mail."; }
  std::string Where() const override { return "in the Maildir"; }
  FetchResult Fetch(const IncomingMail& mail, const host::RandomReader*& bytes) override;
  void SetAside(const IncomingMail& mail) override;
  int SetAsideEarlier() const override { return setAsideEarlier_; }
  MarkResult MarkReceived(const IncomingMail& mail) override;
  FinishResult Finish() override;
  // The moves to cur/ not yet flushed are flushed (what a power cut would lose only comes
  // again).
  ~MaildirSource() override;

 private:
  std::string Account() const { return "maildir:" + maildir_.Path(); }

  host::DosFs& fs_;
  NetMemory memory_;
  bool remembers_ = false;  // the memory could be read
  Maildir maildir_;
  std::string serviceDir_;
  int settingLine_;
  size_t listedAtOnce_;
  std::unique_ptr<host::ReadOnlyFile> open_;
  int setAsideEarlier_ = 0;
  std::set<std::string> refused_;  // set aside, and still waiting
  size_t waiting_ = 0;
  std::string after_, last_;  // the key listed last, and the last key of the whole listing
  bool unflushed_ = false;    // moves to cur/ since the last flush
};

}  // namespace wpost
