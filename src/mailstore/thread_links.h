// Where a message stands in a conversation, kept beside the boxes because the message file has
// no place for it: wpost writes a record for every mail it receives (its Message-ID,
// References and Reply-To), the filing program reads it when the message is answered and
// writes one for the reply (its In-Reply-To and References), which wpost reads when it sends
// the reply. Both files are appended to, one line per record, fields separated by tabs; the
// last record for a message counts.
//
// A received message's record is found by a key given at its arrival (to a mail with a
// Message-ID or a Reply-To: one with neither has nothing to find), which its attachment
// record (attachment_record.h) or, until it moves, its box's file of arrived keys
// (arrival_keys.h) holds, and which goes with it through filing, purging and restoring.
// Nothing a sender wrote is in the key, so no other mail, however like it, can take its
// Reply-To or its thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/appended_lines.h"
#include "host/files/dosfs.h"

namespace mailstore {

inline constexpr const char* kReceivedLinksFile = "MAILIDS.DAT";
inline constexpr const char* kReplyLinksFile = "REPLIES.DAT";

struct ReceivedLinks {
  std::string messageId;   // "<...>", or empty
  std::string references;  // ids separated by blanks
  std::string replyTo;     // in the envelope's form and character set: "Name <address>, ..."
  bool operator==(const ReceivedLinks&) const = default;
};

struct ReplyLinks {
  std::string inReplyTo;
  std::string references;
  bool operator==(const ReplyLinks&) const = default;
};

// A new received message's key: "R" and 32 hexadecimal digits drawn at random.
std::string NewReceivedKey();

// The key of a message received before messages were given keys: a digest of its envelope
// and the first line of its text (the mail's date). `lines` are the file's lines from its
// first; those past the key's are not looked at.
std::string MessageKey(const std::vector<std::string>& lines);
// The lines of a message file the digest is made of. Throws DosError.
std::vector<std::string> KeyLines(host::DosFile& file);

// The record of the message at messagePath: by the key its attachment record holds, else (a
// message received before there were keys) by the digest of its lines. Nothing when there is
// none or it cannot be read: the reply is then only not threaded.
std::optional<ReceivedLinks> FindLinksOfMessage(host::DosFs& fs, const std::string& dataPath,
                                                const std::string& messagePath);

// Appends the record. Throws DosError.
void AppendReceivedLinks(host::DosFs& fs, const std::string& dataPath, const std::string& key,
                         const ReceivedLinks& links);
// The records of the messages of one receive, appended one after another to the file, which is
// opened once (and again when it was removed meanwhile).
class ReceivedLinksFile {
 public:
  ReceivedLinksFile(host::DosFs& fs, std::string dataPath)
      : fs_(fs), dataPath_(std::move(dataPath)) {}
  // Throws DosError.
  void Append(const std::string& key, const ReceivedLinks& links);

 private:
  host::DosFs& fs_;
  std::string dataPath_;
  host::AppendedLines file_;
};
// The last record for the key; nothing when there is none or the file cannot be read.
std::optional<ReceivedLinks> FindReceivedLinks(host::DosFs& fs, const std::string& dataPath,
                                               const std::string& key);

// What a reply to the message carries: its Message-ID as In-Reply-To, and its References
// with its Message-ID after them (the first and the latest ids when they grow long).
// Nothing when the message has no Message-ID.
std::optional<ReplyLinks> LinksOfReplyTo(const ReceivedLinks& answered);

// A reply is known by its out-box name and its subject, so that a later message that gets the
// same name does not take the links of an old one.
void AppendReplyLinks(host::DosFs& fs, const std::string& dataPath, const std::string& outName,
                      std::string_view subject, const ReplyLinks& links);
std::optional<ReplyLinks> FindReplyLinks(host::DosFs& fs, const std::string& dataPath,
                                         const std::string& outName, std::string_view subject);

}  // namespace mailstore
