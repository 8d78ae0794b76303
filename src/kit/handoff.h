// The hand-off record every program of the suite carries, COMMON.PAR, and the program starts
// that pass it on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace kit {

// Its values in record order. Comments across the suite call a value by its name in the record
// (DataPath, BoxName, EntryAction...), the member of that name here in camelBack.
struct HandoffRecord {
  std::string entryAction;
  std::string systemDrive;
  std::string dataPath;
  std::string messagePath;
  std::string callerMode;
  std::string boxName;
  std::string messageNumber;
  std::string commentsFlag;
  std::string outFileName;
  std::string spare10;
  std::string spare11;
  std::string printerPort;
  std::string systemPath;
  std::string messageCount;  // carried by ChainTo only
  // The filing program's message list (the names of its last scan), carried by ChainTo only.
  std::vector<std::string> messageList;

  static constexpr int kValues = 14;
  static constexpr int kFileValues = 13;
  // Value n, 1-based in record order.
  std::string& Value(int n);
  const std::string& Value(int n) const;
  bool operator==(const HandoffRecord&) const = default;
};

// The most names of a message list a chain carries: a whole scan table of the filing program.
inline constexpr std::size_t kMessageListLimit = 9999;

inline constexpr const char* kHandoffFileName = "COMMON.PAR";

// EntryAction for a start of the filing program in its reader at message MessageNumber of
// box BoxName, the record's message list being that box's scan: how the disk utilities'
// search shows a message it found.
inline constexpr std::string_view kReadMessageAction = "READ";

// Closes all files and writes values 1 to 13 to COMMON.PAR in the current directory. A value
// holding a carriage return or line feed is written with those characters removed, so that
// no value can split a line.
void WriteHandoffFile(host::Host& host, const HandoffRecord& record);
// Reads COMMON.PAR into values 1 to 13, then closes all files and deletes it. Throws DosError
// (53 when missing, 62 when it ends before the 13th line); the values read before the failure
// keep their new contents, and a short file is left on the disk.
void ReadHandoffFile(host::Host& host, HandoffRecord& record);

// The chain carrier: the whole record and message list as one text, and back. Anything that
// is not a whole, well-formed record (garbage, truncated, oversized) decodes to nothing.
std::string EncodeChainRecord(const HandoffRecord& record);
std::optional<HandoffRecord> DecodeChainRecord(std::string_view text);

// The record this program was chained with, or an empty record when it was started any other
// way. Takes it out of the environment.
HandoffRecord ReceiveChainedRecord();

// Ends this program and starts the named one with the whole record; throws DosError when the
// start fails. The host path of MessagePath goes along for the outside programs.
void ChainTo(host::Host& host, const HandoffRecord& record, std::string_view program);
// Ends this program and starts the named one afresh with an empty record and the arguments.
void RunProgram(host::Host& host, std::string_view program,
                const std::vector<std::string>& arguments = {});

}  // namespace kit
