// Receiving from a Maildir: the messages of new/, each moved to cur/ once it is in IN.BOX.
#pragma once

#include <string>

#include "host/dosfs.h"
#include "host/maildir.h"
#include "outside/wpost/transport/mail_source.h"

namespace wpost {

class MaildirSource : public MailSource {
 public:
  // `serviceDir`, the DOS path of the local service's directory, is given when the Maildir is
  // the local service's: it is then made when missing. `settingLine` is the WPOST.PAR line
  // that names any other Maildir.
  MaildirSource(host::DosFs& fs, host::Maildir maildir, std::string serviceDir, int settingLine)
      : fs_(fs),
        maildir_(std::move(maildir)),
        serviceDir_(std::move(serviceDir)),
        settingLine_(settingLine) {}

  SourceProblem List(std::vector<IncomingMail>& mails) override;
  std::string NothingNew() const override { return "There is no new mail."; }
  std::string Where() const override { return "in the Maildir"; }
  FetchResult Fetch(const IncomingMail& mail, std::string& bytes) override;
  MarkResult MarkReceived(const IncomingMail& mail) override;

 private:
  host::DosFs& fs_;
  host::Maildir maildir_;
  std::string serviceDir_;
  int settingLine_;
};

}  // namespace wpost
