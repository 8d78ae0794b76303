#include "mailstore/out_names.h"

#include "host/files/dos_names.h"
#include "mailstore/attachment_record.h"
#include "mailstore/boxes.h"
#include "mailstore/rename_retries.h"

namespace mailstore {

namespace {

constexpr std::string_view kOutPrefix = "OUT.";

// Opens the candidate without truncation (creating it empty when missing) and takes its length.
long long CandidateLength(host::DosFs& fs, const std::string& path) {
  auto file = fs.Open(path, host::OpenMode::Update);
  long long length = file->Length();
  file->Close();
  return length;
}

}  // namespace

std::string ThreeDigits(int number) {
  std::string digits = std::to_string(number);
  return std::string(3 - digits.size(), '0') + digits;
}

int FirstOutNumber(std::string_view counterText) {
  size_t i = counterText.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  int value = 0;
  for (; i < counterText.size() && counterText[i] >= '0' && counterText[i] <= '9'; ++i) {
    value = value * 10 + (counterText[i] - '0');
    if (value >= kOutNumbers) return 0;  // four digits or more: no text can overflow it
  }
  return value;
}

int NextOutNumber(int number) {
  return (number + 1) % kOutNumbers;
}

int AdvancedCounter(int number) {
  return number + 1;
}

OutName OutNameFor(std::string_view dataPath, int number) {
  OutName name;
  name.number = number;
  name.fileName = std::string(kOutPrefix) + ThreeDigits(number);
  name.path = MessagePath(dataPath, kOutBox, name.fileName);
  return name;
}

bool IsOutBoxName(std::string_view found) {
  const std::string name = host::ToUpperAscii(found);
  if (name.size() != kOutPrefix.size() + 3 || !name.starts_with(kOutPrefix)) return false;
  for (size_t i = kOutPrefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

bool AllocateOutName(host::DosFs& fs, std::string_view dataPath, int first, OutName& candidate,
                     int& retryCount, const std::function<void()>& onTaken) {
  for (int number = first;; number = NextOutNumber(number)) {
    candidate = OutNameFor(dataPath, number);
    if (CandidateLength(fs, candidate.path) == 0) {
      // A new message has no attachments: a record an earlier one of the name left is not its.
      ForgetAttachments(fs, dataPath, candidate.path);
      return true;
    }
    if (onTaken) onTaken();
    if (!MayRetryRename(retryCount)) return false;
    ++retryCount;
  }
}

}  // namespace mailstore
