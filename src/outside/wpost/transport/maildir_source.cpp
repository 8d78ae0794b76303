/*
 * Lists the unread messages of a Maildir, opens them one at a time and renames each into cur/ once
 * it has been received. List has to run first: it loads the set of refused keys and the end of the
 * listing, which ListMore relies on. MarkReceived leaves its renames unflushed and only notes that
 * in unflushed_; Finish flushes them together, and the destructor does so when Finish did not run
 * or failed.
 */
#include "outside/wpost/transport/maildir_source.h"

#include <algorithm>

#include "outside/wpost/format/printable_text.h"
#include "outside/wpost/transport/failure_text.h"

namespace wpost {

SourceProblem MaildirSource::List(std::vector<IncomingMail>& mails) {
  const std::string shown = PrintableText(maildir_.Path());
  Maildir::Part first;
  try {
    // The service directory comes first because Create makes only the Maildir itself and its three
    // subdirectories.
    if (!serviceDir_.empty() && !maildir_.Exists()) {
      if (!fs_.IsDirectory(serviceDir_)) fs_.MkDir(serviceDir_);
      maildir_.Create();
    }
    if (!maildir_.Exists())
      return {true,
              "The incoming Maildir " + shown + " is not there (WPOST.PAR line " +
                  std::to_string(settingLine_) + ").",
              ""};
    first = maildir_.UnseenPart("", "", listedAtOnce_);
  } catch (const host::DosError& e) {
    return {
        true,
        "The incoming Maildir " + shown + " cannot be read: " + DescribeFailure(e).sentence + ".",
        ""};
  }
  // What was set aside and is still waiting is passed over; what has gone is forgotten.
  refused_.clear();
  try {
    memory_.Load();
    // Set as soon as Load has succeeded, so that SetAside can still write if a later step here
    // throws.
    remembers_ = true;
    for (const std::string& key : memory_.Keys(kRefused, Account()))
      if (maildir_.Waits(key)) refused_.insert(key);
    memory_.KeepOnly(kRefused, Account(), refused_);
  } catch (const host::DosError&) {
    // Without its memory a mail set aside comes again, and is set aside again.
  }
  setAsideEarlier_ = static_cast<int>(refused_.size());
  // The count covers the whole range and not just the keys held: 5000 unseen with 3 set aside
  // gives 4997. The min keeps the unsigned difference from wrapping if the directory changed
  // between the listing and the Waits checks.
  waiting_ = first.unseen - std::min(first.unseen, refused_.size());
  // This fixes the end of the listing: mail delivered later under a greater name is left for the
  // next List.
  last_ = first.last;
  mails.clear();
  for (std::string& key : first.keys)
    if (!refused_.count(key)) mails.push_back({std::move(key), 0});
  after_ = first.keys.empty() ? "" : first.keys.back();
  if (first.keys.size() == first.unseen) last_.clear();  // all listed already
  return {};
}

MailSource::More MaildirSource::ListMore(std::vector<IncomingMail>& mails) {
  if (last_.empty() || after_ == last_) return More::End;
  Maildir::Part part;
  try {
    part = maildir_.UnseenPart(after_, last_, listedAtOnce_);
  } catch (const host::DosError&) {
    return More::Failed;
  }
  if (part.keys.empty()) return More::End;
  // Taken from the unfiltered keys, before the loop moves them out, so a part made up wholly of
  // refused mail still advances; `mails` is then empty although Listed is returned.
  after_ = part.keys.back();
  mails.clear();
  for (std::string& key : part.keys)
    if (!refused_.count(key)) mails.push_back({std::move(key), 0});
  return More::Listed;
}

FetchResult MaildirSource::Fetch(const IncomingMail& mail, const host::RandomReader*& bytes) {
  open_.reset();
  try {
    open_ = std::make_unique<host::ReadOnlyFile>(maildir_.Path() + "/" + mail.key);
  } catch (const host::DosError& e) {
    FailureText f = DescribeFailure(e);
    // The code decides the mail's fate: a missing file is dropped, one that is no plain file is
    // refused for good, and anything else is left to be tried again.
    if (e.code == host::dos::kFileNotFound)
      return {FetchResult::Kind::Gone, "is no longer in the Maildir.", "", false};
    if (e.code == host::dos::kPathFileAccess)  // a link, a device: it will not change
      return {FetchResult::Kind::Refused,
              "is no plain file (a link or a device); it is set aside in the Maildir.",
              "not a file", false};
    return {FetchResult::Kind::Failed,
            "cannot be read: " + f.sentence + "; it stays in the Maildir.", f.words, false};
  }
  // Exactly 64 MB (67108864 bytes) still passes.
  if (open_->Size() > static_cast<long long>(kLargestMail)) {
    const long long megabytes = open_->Size() / (1024 * 1024);
    open_.reset();
    return {FetchResult::Kind::Refused,
            "is " + std::to_string(megabytes) + " MB, more than wpost takes (" +
                std::to_string(kLargestMail / (1024 * 1024)) +
                " MB); it is set aside in the Maildir.",
            "too large", false};
  }
  // Only borrowed: open_ keeps the file, and MarkReceived closes it just as the next Fetch does.
  bytes = open_.get();
  return {};
}

void MaildirSource::SetAside(const IncomingMail& mail) {
  // When the memory could not be loaded nothing is written, and the mail is met again next
  // session.
  if (remembers_) memory_.Add(kRefused, Account(), mail.key);
}

MarkResult MaildirSource::MarkReceived(const IncomingMail& mail) {
  open_.reset();
  try {
    // The message is flushed in IN.BOX already; the move is flushed with the others.
    maildir_.MarkSeen(mail.key, false);
    unflushed_ = true;
    return {};
  } catch (const host::DosError& e) {
    return {MarkResult::Kind::NotMarked,
            "it could not be marked as seen in the Maildir: " + DescribeFailure(e).sentence +
                "; it would come again.",
            "not marked seen", false};
  }
}

FinishResult MaildirSource::Finish() {
  FinishResult result;
  if (!unflushed_) return result;
  try {
    maildir_.FlushMarks();
    // Cleared only after a flush that worked, so the destructor tries once more after a failure.
    unflushed_ = false;
  } catch (const host::DosError& e) {
    result.problem =
        "The Maildir could not be flushed to the disk: " + DescribeFailure(e).sentence +
        "; after a power cut mail may come again.";
    result.problemWords = "not flushed";
  }
  return result;
}

MaildirSource::~MaildirSource() {
  if (!unflushed_) return;
  try {
    maildir_.FlushMarks();
  } catch (const host::DosError&) {
    // Nothing is lost: a move not on the disk only makes its message come again.
  }
}

}  // namespace wpost
