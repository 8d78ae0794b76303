// What was brought into each box already, so that importing the same archive again adds
// nothing: DataPath\IMPORTED.DAT, one line per message imported (the box, the message's file
// name, a TAB between), then its keys: a digest of its bytes, and a digest of its Message-ID
// when it has one (the same mail exported and imported again, or come by another way, has
// other bytes but the same id). A message counts as there only while its file is in the box,
// so a purged or filed-away message can be imported again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"
#include "host/files/random_reader.h"
#include "outside/wpost/format/received_names.h"

namespace wpost {

inline constexpr const char* kImportRecordFile = "IMPORTED.DAT";

// The keys of a mail: the digest of its bytes, then that of its Message-ID when it has one.
// Throws DosError when the bytes cannot be read.
std::vector<std::string> MailKeys(const host::RandomReader& mail, std::string_view messageId);

class ImportRecord {
 public:
  // Reads the records of the box whose files are still in it (`files`). A record that cannot
  // be read counts as empty.
  ImportRecord(host::DosFs& fs, const std::string& dataPath, const std::string& box,
               const TakenNames& files);

  bool Has(const std::vector<std::string>& keys) const;
  // Appends the message's record and remembers its keys. Throws DosError.
  void Add(const std::string& name, const std::vector<std::string>& keys);

 private:
  // A key as held in memory: the first 128 bits of its digest. The keys are kept in sorted
  // arrays, 16 bytes each and a quarter more room at most (a hash set's nodes and buckets
  // take three times that):
  // the many in `held_`, the last ones added in `recent_`, merged into `held_` when it is full
  // so that an Add moves no more than `recent_`.
  using Held = std::array<std::uint8_t, 16>;
  static Held HeldOf(const std::string& key);
  bool Holds(const Held& held) const;
  void Keep(const Held& held);

  host::DosFs& fs_;
  std::string path_;
  std::string box_;
  std::vector<Held> held_;
  std::vector<Held> recent_;
};

}  // namespace wpost
