// Open files and devices behind DosFile: a host file descriptor with a read buffer (lines of
// any length are read in pieces, so no file is ever loaded whole) and a write buffer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dosfs.h"

namespace host {

// The files one DosFs has opened and not yet closed, for CloseAll.
struct OpenFiles {
  // In the order they were opened: a few at a time, so a list, not a tree (a scan opens
  // and closes a file per message).
  std::vector<DosFile*> files;
  void Add(DosFile* file) { files.push_back(file); }
  void Remove(DosFile* file) { std::erase(files, file); }
};

class HostFile : public DosFile {
 public:
  // Takes over fd. A device (the printer) has every write sent at once, and any failure of
  // it is a device fault (25).
  HostFile(int fd, OpenMode mode, std::string hostPath, bool device,
           std::shared_ptr<OpenFiles> registry);

  // A file opened to be read and read from elsewhere (a read-ahead thread): its first
  // `length` bytes are in `bytes`, a buffer of `capacity` as ExpectSize would make it. With
  // `whole` they are all of it and its descriptor is closed already (`fd` is -1).
  HostFile(int fd, std::string hostPath, std::shared_ptr<OpenFiles> registry,
           std::unique_ptr<char[]> bytes, size_t capacity, size_t length, bool whole);
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // The file is about `size` bytes long: its reads need a buffer no larger (a file that
  // grows is read on in more pieces all the same).
  void ExpectSize(unsigned long long size);
  // The read buffer ExpectSize gives a file of `size` bytes.
  static size_t BufferSizeFor(unsigned long long size);

  bool ReadLine(std::string& line) override;
  bool ReadLines(std::string_view& lines) override;
  bool AtEnd() override;
  void Write(std::string_view bytes) override;
  long long Length() override;
  void Close() override;

 protected:
  // Called once the descriptor is closed; a nonzero result is the DOS code Close throws.
  virtual int AfterClose() { return 0; }

 private:
  bool CanRead() const { return mode_ == OpenMode::Input || mode_ == OpenMode::Update; }
  bool Fill();
  void Flush();
  void WriteAll(const char* data, size_t size);
  void CheckOpen() const;
  int WriteFailureCode(int err) const;

  int fd_;  // -1 once closed, or for a file read whole ahead of its reader
  bool open_;
  OpenMode mode_;
  std::string hostPath_;
  bool device_;
  std::shared_ptr<OpenFiles> registry_;
  std::unique_ptr<char[]> readBuf_;
  size_t readBufSize_;
  size_t readPos_ = 0, readLen_ = 0;
  bool sizeKnown_ = false;  // ExpectSize was told the file's size
  bool readToEnd_ = false;  // the last read found the end of a file opened to be read
  size_t wholeLength_ = 0;  // the length of a file read whole ahead, without a descriptor
  std::string writeBuf_;
  std::string longLine_;  // a line ReadLines gives whole, read across buffers
};

}  // namespace host
