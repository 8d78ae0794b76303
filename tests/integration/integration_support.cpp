/*
 * Checks for tests to make on log lines, on whole files and on where a password ended up.
 * PasswordNowhere looks at the session's screen and COMMON.PAR first, then reads each regular file
 * below the drive's mail folder through FileText.
 */
#include "integration/integration_support.h"

#include <filesystem>
#include <fstream>

namespace integration {

namespace fs = std::filesystem;

::testing::AssertionResult AllRecords80(const std::vector<std::string>& log) {
  // Without this an empty log would pass, since the loop would find no wrong record.
  if (log.empty()) return ::testing::AssertionFailure() << "the log is empty";
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].size() != 80)
      return ::testing::AssertionFailure()
             << "record " << i + 1 << " has " << log[i].size() << " characters: [" << log[i] << "]";
  return ::testing::AssertionSuccess();
}

bool LogHas(const std::vector<std::string>& log, const std::string& text) {
  // Each record is searched by itself, so a text that runs over from one record into the next is
  // not found.
  for (const std::string& record : log)
    if (record.find(text) != std::string::npos) return true;
  return false;
}

std::string FileText(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult PasswordNowhere(SuiteDrives& drives, char drive, const SessionEnd& end,
                                           const std::string& password) {
  if (Holds(end.screen, password)) return ::testing::AssertionFailure() << "on the screen";
  if (Holds(end.commonPar, password)) return ::testing::AssertionFailure() << "in COMMON.PAR";
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no entries instead of an exception.
  for (const auto& entry : fs::recursive_directory_iterator(drives.MailFolder(drive), ec))
    if (entry.is_regular_file() && Holds(FileText(entry.path().string()), password))
      return ::testing::AssertionFailure() << "in " << entry.path().filename().string();
  return ::testing::AssertionSuccess();
}

}  // namespace integration
