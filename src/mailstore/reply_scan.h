// What an answer takes from the message answered: the sender, the subject and, for an answer
// to all, the recipient and copy lines with their continuations; and the reply envelope built
// from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mailstore {

inline constexpr std::size_t kMaxRecipientLines = 30;
inline constexpr std::size_t kMaxCopyLines = 40;

class ReplyScan {
 public:
  explicit ReplyScan(bool answerAll) : all_(answerAll) {}

  // Takes the next line of the message; false once reading is to stop (the first line
  // holding "Subj: " but not "RE: ").
  bool Feed(std::string_view line);

  const std::string& Sender() const { return sender_; }
  const std::string& Subject() const { return subject_; }
  const std::string& FirstRecipient() const { return firstRecipient_; }
  const std::vector<std::string>& Recipients() const { return recipients_; }
  // The last line holding "CC: ", whole; empty when no line held it.
  const std::string& CopyLine() const { return copyLine_; }
  bool HasCopyLine() const { return hasCopyLine_; }
  const std::vector<std::string>& Copies() const { return copies_; }
  // Continuation lines that did not fit the lists (the first ones are kept).
  int DroppedRecipients() const { return droppedRecipients_; }
  int DroppedCopies() const { return droppedCopies_; }

 private:
  bool FeedAuthor(std::string_view line);
  bool FeedAll(std::string_view line);

  bool all_;
  std::string sender_, subject_, firstRecipient_, copyLine_;
  bool hasCopyLine_ = false;
  std::vector<std::string> recipients_, copies_;
  bool recipientsContinue_ = false, copiesContinue_ = false;
  int droppedRecipients_ = 0, droppedCopies_ = 0;
};

// The reply's envelope lines, "From:   " to "Text: ", for an answer to the author or to all.
std::vector<std::string> ReplyEnvelope(const ReplyScan& scan, std::string_view ownName,
                                       bool answerAll);

}  // namespace mailstore
