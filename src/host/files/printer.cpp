#include "host/files/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/internal/dos_errno.h"
#include "host/process/process.h"

namespace host {
namespace {

// A print job piped into a command; closing the pipe ends the job and waits for the command.
class PrinterPipe : public HostFile {
 public:
  PrinterPipe(Child child, std::string command, std::shared_ptr<OpenFiles> registry)
      : HostFile(child.TakeInputPipe(), OpenMode::Append, std::move(command), true,
                 std::move(registry)),
        child_(std::move(child)) {}
  ~PrinterPipe() override {
    try {
      Close();
    } catch (const DosError&) {
      // Dropped without a Close: the failure has nobody to go to.
    }
  }

 protected:
  int AfterClose() override {
    ChildEnd end = child_.Wait();
    return end.exited && end.status == 0 ? 0 : dos::kDeviceFault;
  }

 private:
  Child child_;
};

std::unique_ptr<DosFile> OpenPipe(const std::string& command, std::shared_ptr<OpenFiles> registry) {
  ChildOptions options;
  options.argv = {"sh", "-c", command};
  options.path = "/bin/sh";
  options.input = ChildStream::Pipe;
  // What the command says (lp's request number) would land on the screen.
  options.output = ChildStream::Null;
  options.errors = ChildStream::Output;
  Child child;
  if (const int err = child.Start(options)) throw HostError(dos::kDeviceUnavailable, err, command);
  return std::make_unique<PrinterPipe>(std::move(child), command, std::move(registry));
}

std::unique_ptr<DosFile> OpenHostFile(const std::string& path,
                                      std::shared_ptr<OpenFiles> registry) {
  // Non-blocking, so that a FIFO nobody reads fails at once instead of hanging the open.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) throw HostError(dos::kDeviceUnavailable, errno, path);
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<HostFile>(fd, OpenMode::Append, path, true, std::move(registry));
}

}  // namespace

std::unique_ptr<DosFile> OpenPrinter(int n, const std::string& setting,
                                     std::shared_ptr<OpenFiles> registry) {
  if (setting.empty() || setting == "|")
    throw DosError(dos::kDeviceUnavailable, "LPT" + std::to_string(n) + " is not installed");
  if (setting[0] == '|') return OpenPipe(setting.substr(1), std::move(registry));
  return OpenHostFile(setting, std::move(registry));
}

}  // namespace host
