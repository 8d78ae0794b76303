/*
 * Collects from a message, line by line, what an answer needs, then writes the answer's envelope
 * from it. The caller passes lines to Feed until it returns false, and hands the scan to
 * ReplyEnvelope afterwards. In an answer to all, a closing comma is what carries a field on to the
 * next line, and two flags remember between calls whether recipients or copies are being
 * continued. ReplyEnvelope then takes out the user's own entries and those the Reply-To already
 * covers.
 */
#include "mailstore/reply_scan.h"

#include <algorithm>
#include <utility>

#include "mailstore/envelope.h"

namespace mailstore {

namespace {

constexpr std::size_t kSenderWidth = 79;
constexpr std::size_t kRecipientWidth = 79;
constexpr std::size_t kSubjectWidth = 50;
constexpr std::size_t kIndentedCopyWidth = 71;

// The answer's subject: "RE: " before the subject, unless the subject already begins with
// "Re:" as mail writes it, in any case ("Re: Files" stays "Re: Files", not "RE: Re: Files").
// The subject is cut to 50 characters either way.
std::string AnswerSubject(std::string_view subjectLine) {
  // The cut comes before the mark is added, so a subject that gets the mark can be longer than 50
  // by the length of the mark.
  const std::string subject = LabelValue(subjectLine, kSubjectWidth);
  const std::size_t start = subject.find_first_not_of(' ');
  const std::string_view lead =
      start == std::string::npos ? "" : std::string_view(subject).substr(start, 3);
  // The size test comes first because a subject of one or two characters gives a shorter lead,
  // which must not be indexed up to 2.
  const bool marked = lead.size() == 3 && (lead[0] == 'R' || lead[0] == 'r') &&
                      (lead[1] == 'E' || lead[1] == 'e') && lead[2] == ':';
  return marked ? subject : std::string(kReplyMark) + subject;
}

void Keep(std::vector<std::string>& list, std::size_t capacity, std::string_view line,
          int& dropped) {
  if (list.size() < capacity)
    list.emplace_back(line);
  else
    ++dropped;
}

}  // namespace

bool ReplyScan::Feed(std::string_view line) {
  return all_ ? FeedAll(line) : FeedAuthor(line);
}

bool ReplyScan::FeedAuthor(std::string_view line) {
  if (HasLabel(line, kFromMark)) sender_ = LabelValue(line, kSenderWidth);
  // Tested before the "Subj: " label, so a line holding both keeps its subject as it stands and
  // reading goes on.
  if (HasLabel(line, kReplyMark)) {
    subject_ = LabelValue(line, kSubjectWidth);
    return true;
  }
  if (HasLabel(line, kSubjMark)) {
    subject_ = AnswerSubject(line);
    return false;
  }
  return true;
}

bool ReplyScan::FeedAll(std::string_view line) {
  if (HasLabel(line, kFromMark)) sender_ = LabelValue(line, kSenderWidth);
  bool toLine = HasLabel(line, kToMark);
  if (toLine) firstRecipient_ = LabelValue(line, kRecipientWidth);
  if (toLine && EndsWithComma(line)) {
    // The "To: " line itself is the first recipient line, not a continuation.
    recipientsContinue_ = true;
  } else {
    // Recipient continuations are kept without the blank of a closing ", "; the copy steps
    // below still see the line as it was read, so a "CC: " line keeps its blank.
    if (recipientsContinue_)
      Keep(recipients_, kMaxRecipientLines, WithoutCommaBlank(line), droppedRecipients_);
    if (HasLabel(line, kReplyMark)) {
      subject_ = LabelValue(line, kSubjectWidth);
      return true;
    }
  }
  if (HasLabel(line, kSubjMark)) {
    subject_ = AnswerSubject(line);
    return false;
  }
  if (HasLabel(line, kCcMark)) {
    // Kept whole, label included, because ReplyEnvelope writes the line back unchanged when no
    // copy is dropped.
    copyLine_ = std::string(line);
    hasCopyLine_ = true;
    if (EndsWithComma(line)) {
      copiesContinue_ = true;
      // Leaving here keeps the "CC: " line itself out of copies_; only the lines after it are
      // collected there.
      return true;
    }
  }
  if (copiesContinue_) {
    std::string_view copy = WithoutCommaBlank(line);
    if (copy.starts_with("    ")) {
      Keep(copies_, kMaxCopyLines, LabelValue(copy, kIndentedCopyWidth), droppedCopies_);
    } else {
      Keep(copies_, kMaxCopyLines, copy, droppedCopies_);
    }
  }
  // The line that ends a field has no comma but still belongs to it, so the flags fall only after
  // it was kept above. "To: a,", "b,", "c" gives a as the first recipient and b and c as
  // continuations.
  if (!EndsWithComma(line)) {
    recipientsContinue_ = false;
    copiesContinue_ = false;
  }
  return true;
}

std::vector<std::string> ReplyEnvelope(const ReplyScan& scan, std::string_view ownName,
                                       bool answerAll, const ReplyAddressing& addressing) {
  // Both choices are existing strings, so this refers to one of them without a copy; scan and
  // addressing outlive it.
  const std::string& to = addressing.replyTo.empty() ? scan.Sender() : addressing.replyTo;
  std::vector<std::string> lines;
  lines.push_back(EnvelopeLine(kFromLabel, ownName));
  if (!answerAll) {
    lines.push_back(EnvelopeLine(kToLabel, to));
    lines.push_back(EnvelopeLine(kCcLabel, ""));
  } else {
    std::vector<std::string> replyTo;
    // A Reply-To may name several addresses. They already stand on the "To:" line, so the same
    // addresses are dropped from the lines below it.
    for (const auto& entry : LineEntries(addressing.replyTo)) replyTo.push_back(BareAddress(entry));
    auto drop = [&](std::string_view entry) {
      if (IsOwnEntry(entry, addressing.own)) return true;
      const std::string address = BareAddress(entry);
      for (const std::string& a : replyTo)
        if (a == address) return true;
      return false;
    };
    std::vector<std::string> recipients;
    if (!scan.FirstRecipient().empty()) recipients.push_back(scan.FirstRecipient());
    recipients.insert(recipients.end(), scan.Recipients().begin(), scan.Recipients().end());
    recipients = WithoutEntries(recipients, drop);
    // Written after the filtering, since the comma may stand only when recipient lines really
    // follow.
    lines.push_back(EnvelopeLine(kToLabel, to + (recipients.empty() ? "" : ",")));
    lines.insert(lines.end(), recipients.begin(), recipients.end());

    std::vector<std::string> copies;
    // The first eight columns are set aside as the label so that only entries are filtered. The
    // bound of copyLine.size() matters: substr throws when its start lies past the end.
    const std::string& copyLine = scan.CopyLine();
    if (scan.HasCopyLine())
      copies.push_back(copyLine.substr(std::min<std::size_t>(8, copyLine.size())));
    copies.insert(copies.end(), scan.Copies().begin(), scan.Copies().end());
    std::vector<std::string> keptCopies = WithoutEntries(copies, drop);
    // When nothing was dropped, the lines go out exactly as they were read, or as an empty "CC:"
    // line if the message had none.
    if (keptCopies == copies) {
      lines.push_back(scan.HasCopyLine() ? copyLine : EnvelopeLine(kCcLabel, ""));
      lines.insert(lines.end(), scan.Copies().begin(), scan.Copies().end());
    } else {
      // The copy line keeps what stood before its value (the label as it was).
      const std::string label = copyLine.substr(0, std::min<std::size_t>(8, copyLine.size()));
      // If the first copy line lost all its entries, the next surviving one moves up beside the
      // label. With none left the label stands alone.
      lines.push_back(label + (keptCopies.empty() ? "" : keptCopies.front()));
      if (!keptCopies.empty()) lines.insert(lines.end(), keptCopies.begin() + 1, keptCopies.end());
    }
  }
  lines.push_back(EnvelopeLine(kSubjLabel, scan.Subject()));
  lines.emplace_back(kTextLine);
  return lines;
}

}  // namespace mailstore
