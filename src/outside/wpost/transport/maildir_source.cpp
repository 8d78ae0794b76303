#include "outside/wpost/transport/maildir_source.h"

#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

SourceProblem MaildirSource::List(std::vector<IncomingMail>& mails) {
  const std::string shown = PrintableText(maildir_.Path());
  std::vector<std::string> names;
  try {
    if (!serviceDir_.empty() && !maildir_.Exists()) {
      if (!fs_.IsDirectory(serviceDir_)) fs_.MkDir(serviceDir_);
      maildir_.Create();
    }
    if (!maildir_.Exists())
      return {true,
              "The incoming Maildir " + shown + " is not there (WPOST.PAR line " +
                  std::to_string(settingLine_) + ").",
              ""};
    names = maildir_.NewMessages();
  } catch (const host::DosError& e) {
    return {
        true,
        "The incoming Maildir " + shown + " cannot be read: " + DescribeFailure(e).sentence + ".",
        ""};
  }
  mails.clear();
  for (std::string& name : names) mails.push_back({std::move(name), 0});
  return {};
}

FetchResult MaildirSource::Fetch(const IncomingMail& mail, std::string& bytes) {
  try {
    bytes = maildir_.ReadNew(mail.key, kLargestMail);
    return {};
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    return {FetchResult::Kind::Failed,
            "cannot be read: " + f.sentence + "; it stays in the Maildir.", f.words, false};
  }
}

MarkResult MaildirSource::MarkReceived(const IncomingMail& mail) {
  try {
    maildir_.MarkSeen(mail.key);
    return {};
  } catch (const host::DosError& e) {
    return {MarkResult::Kind::NotMarked,
            "it could not be marked as seen in the Maildir: " + DescribeFailure(e).sentence +
                "; it would come again.",
            "not marked seen", false};
  }
}

}  // namespace wpost
