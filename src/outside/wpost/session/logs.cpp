#include "outside/wpost/session/logs.h"

#include "host/files/dos_error.h"
#include "outside/wpost/session/log_records.h"

namespace wpost {

namespace {
constexpr const char* kActivityLog = "WPOST.LOG";
constexpr const char* kStatusLog = "STATUS.LOG";
}  // namespace

Logs::Logs(host::Host& host, std::string dataPath, std::string userName)
    : host_(host), dataPath_(std::move(dataPath)), userName_(std::move(userName)) {}

void Logs::Activity(std::string_view activity) {
  Append(activity_, kActivityLog,
         ActivityRecord(host_.clock.Date(), host_.clock.Time(), userName_, activity));
}

void Logs::Status(std::string_view subject, std::string_view message) {
  long sequence = NextSequence();
  Append(status_, kStatusLog,
         StatusRecord(sequence, host_.clock.Date(), host_.clock.Time(), subject, message));
}

// Status records are numbered on from the records the log holds already.
long Logs::NextSequence() {
  // The file is read through once, at the first status record. With 5 records in the log the first
  // call returns 6 and the next 7, without reading again.
  if (sequence_ < 0) {
    sequence_ = 0;
    try {
      auto file = host_.fs.Open(dataPath_ + "\\" + kStatusLog, host::OpenMode::Input);
      std::string line;
      while (file->ReadLine(line)) ++sequence_;
      file->Close();
    } catch (const host::DosError&) {
      // No log yet (or none readable): numbering starts at 1.
    }
  }
  return ++sequence_;
}

void Logs::Append(host::AppendedLines& file, const char* fileName, const std::string& record) {
  try {
    if (file.Unlinked()) file.Close();
    if (!file.IsOpen()) file.Open(host_.fs.HostPath(dataPath_ + "\\" + fileName), true);
    file.Add(record);
  } catch (const host::DosError&) {
    file.Close();  // opened again for the next record
    failed_ = true;
  }
}

}  // namespace wpost
