// The printer device "LPTn": a host file, a command, or not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/files/dosfs.h"
#include "support/fs_helpers.h"
#include "support/support.h"

namespace {

using host::OpenMode;
using testing_support::DosCodeOf;
using testing_support::TestHost;

// Tests printing through DosFs, where opening LPTn leads to whatever the settings hold for that
// number. A plain path is a host file that jobs are added to, and a value starting with | is a
// command that reads the job. PrintJob runs a whole job of open, lines and close; the failure
// tests take these steps singly, because the step that reports the error matters.
void PrintJob(host::DosFs& dos, const std::string& device, const std::vector<std::string>& lines) {
  auto printer = dos.Open(device, OpenMode::Output);
  for (const auto& line : lines) printer->WriteLine(line);
  printer->Close();
}

TEST(Printer, AHostFileIsAppendedTo) {
  TestHost t;
  t.settings.printers[1] = t.Path("printout.txt").string();
  PrintJob(*t.dosfs, "LPT1", {"first job"});
  PrintJob(*t.dosfs, "lpt1:", {"second job", "\f"});
  EXPECT_EQ(t.ReadBytes("printout.txt"), "first job\r\nsecond job\r\n\f\r\n");
}

TEST(Printer, ACommandGetsTheJobOnItsInput) {
  TestHost t;
  // The single quotes keep the path one word for the shell that runs the command.
  t.settings.printers[2] = "|cat > '" + t.Path("piped.txt").string() + "'";
  PrintJob(*t.dosfs, "LPT2", {"to the command", "line two"});
  // Read straight after the close, so Close must wait for the command to finish.
  EXPECT_EQ(t.ReadBytes("piped.txt"), "to the command\r\nline two\r\n");
}

TEST(Printer, APrinterWithoutSettingIsNotInstalled) {
  TestHost t;
  t.settings.printers.erase(3);
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("LPT3", OpenMode::Output); }), 68);
  // LPT0 has the form of a printer name, so it gives 68 rather than being opened as a file.
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("LPT0", OpenMode::Output); }), 68);
}

TEST(Printer, AFullDeviceIsADeviceFault) {
  TestHost t;
  t.settings.printers[1] = "/dev/full";
  auto printer = t.dosfs->Open("LPT1", OpenMode::Output);
  // Linux fails each write to /dev/full as if the disk were full. The error is expected from
  // WriteLine itself, so the line may not wait in a buffer until Close.
  EXPECT_EQ(DosCodeOf([&] { printer->WriteLine("lost"); }), 25);
}

TEST(Printer, ACommandThatFailsAtOnceIsADeviceFaultAndNeverHangs) {
  TestHost t;
  t.settings.printers[1] = "|false";
  // Depending on how soon the command ends, a write or the close reports it.
  const int code = DosCodeOf([&] {
    auto printer = t.dosfs->Open("LPT1", OpenMode::Output);
    // About 204000 bytes, more than a Linux pipe holds by default, so the writes cannot all vanish
    // into the pipe unnoticed.
    for (int i = 0; i < 2000; ++i) printer->WriteLine(std::string(100, 'p'));
    printer->Close();
  });
  EXPECT_EQ(code, 25);
}

TEST(Printer, ACommandThatReadsAndFailsIsReportedAtClose) {
  TestHost t;
  t.settings.printers[1] = "|cat >/dev/null; exit 3";
  auto printer = t.dosfs->Open("LPT1", OpenMode::Output);
  printer->WriteLine("accepted");
  // The command takes all its input and then exits with 3, so only its exit status, known at the
  // close, shows the failure.
  EXPECT_EQ(DosCodeOf([&] { printer->Close(); }), 25);
}

TEST(Printer, ADirectoryOrAFifoWithoutReaderIsUnavailable) {
  TestHost t;
  std::filesystem::create_directory(t.Path("spool"));
  ASSERT_EQ(mkfifo(t.Path("fifo").c_str(), 0600), 0);
  t.settings.printers[1] = t.Path("spool").string();
  t.settings.printers[2] = t.Path("fifo").string();
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("LPT1", OpenMode::Output); }), 68);
  // Opening a pipe for writing normally waits for a reader; here it has to fail at once.
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("LPT2", OpenMode::Output); }), 68);
}

TEST(Printer, CannotBeRead) {
  TestHost t;
  t.settings.printers[1] = t.Path("printout.txt").string();
  EXPECT_EQ(DosCodeOf([&] { t.dosfs->Open("LPT1", OpenMode::Input); }), 54);
}

}  // namespace
