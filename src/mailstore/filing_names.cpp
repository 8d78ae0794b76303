/*
 * Moves a message file into another box under a name not yet used there, counting up a three-digit
 * ending when names clash. FileInto tries the rename first and learns from the file-exists error
 * that a name is taken. FreeFilingName instead checks a set of names collected beforehand and
 * never touches the disk.
 */
#include "mailstore/filing_names.h"

#include <algorithm>

#include "host/files/dos_names.h"
#include "mailstore/attachment_record.h"
#include "mailstore/out_names.h"
#include "mailstore/rename_retries.h"

namespace mailstore {

std::string NextFilingName(std::string_view name) {
  std::size_t tail = name.size() - std::min<std::size_t>(3, name.size());
  int k = 0;
  // Stops at the first non-digit: "AB.12X" reads 12 and becomes "AB.013". A name shorter than
  // three characters is replaced whole.
  for (std::size_t i = tail; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    k = k * 10 + (name[i] - '0');
  return std::string(name.substr(0, tail)) + ThreeDigits((k + 1) % kOutNumbers);
}

std::string FreeFilingName(const std::set<std::string>& taken, std::string_view name) {
  std::string candidate = host::ToUpperAscii(name);
  for (int tries = 0; tries < kOutNumbers; ++tries) {
    if (!taken.count(candidate)) return candidate;
    candidate = NextFilingName(candidate);
  }
  return "";
}

Filing FileInto(host::DosFs& fs, std::string_view dataPath, std::string_view from,
                std::string_view targetDir, std::string_view name, int& retryCount,
                const std::function<void()>& onRenumber) {
  Filing filing{false, std::string(name)};
  for (;;) {
    const std::string target = std::string(targetDir) + filing.name;
    try {
      fs.Rename(from, target);
    } catch (const host::DosError& e) {
      if (e.code != host::dos::kFileExists) throw;
      if (!MayRetryRename(retryCount)) return filing;
      // The count belongs to the caller and is not reset here, so clashes in earlier calls leave
      // fewer retries for this one.
      ++retryCount;
      if (onRenumber) onRenumber();
      filing.name = NextFilingName(filing.name);
      continue;
    }
    try {
      // Comes after the rename because only then is the message's final name settled.
      MoveAttachments(fs, dataPath, from, target);
    } catch (const host::DosError&) {
      // The message goes back to its record, so that it is never filed without it.
      fs.Rename(target, from);
      throw;
    }
    filing.filed = true;
    return filing;
  }
}

}  // namespace mailstore
