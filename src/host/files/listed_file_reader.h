// The files of directories' listings read one after another in the listings' order, each
// opened and its first bytes read ahead of the reader on a few threads. Opening a file costs
// the kernel a look-up of its name, and reading it a copy of its pages: on one thread each
// waits for the one before, on several they run at once, and the reader finds them done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/files/dos_directory.h"

namespace host {

// A regular file a directory's listing found: its name and its size then.
struct ListedFile {
  std::string name;
  unsigned long long size = 0;
};

class ListedFileReader {
 public:
  // The threads a reader of many files uses by default: a few, fewer on a machine of few CPUs.
  static int DefaultThreads();

  // Reads with `threads` threads at most (none: each file is opened when it is asked for).
  explicit ListedFileReader(DosFs& fs, int threads = DefaultThreads());
  ~ListedFileReader();
  ListedFileReader(const ListedFileReader&) = delete;
  ListedFileReader& operator=(const ListedFileReader&) = delete;

  // Starts on `files` of the directory `dosPath` (held open as a DosDirectory), in place of
  // the directory before: what is left of its files is not read.
  void Start(std::string_view dosPath, std::vector<ListedFile> files);
  // The next file of the list, as DosDirectory::OpenListedFile(name, size) gives it: the same
  // bytes, a failure to open it thrown (DosError), a failure to read it met on reading.
  // Nothing after the last.
  std::unique_ptr<DosFile> Next();

 private:
  struct Ahead;  // one file, opened and read ahead
  void Work();
  bool CanClaim() const;
  void ReadAhead(const ListedFile& file, Ahead& ahead) const;
  void TakeReady();
  std::unique_ptr<DosFile> Adopt(const ListedFile& file, Ahead& ahead);
  void StartThreads();

  DosFs& fs_;
  const int mostThreads_;
  std::vector<std::thread> threads_;
  std::unique_ptr<DosDirectory> directory_;
  std::vector<ListedFile> files_;
  bool ahead_ = false;  // this list is read ahead
  size_t next_ = 0;     // the file Next gives next
  // The ring of files read ahead: file i in slot i % slots_.size(), at most a ring's worth
  // past the first the reader holds. Slots from taken_ to owned_ are the reader's, those
  // claimed and not ready a thread's; the rest and the counts are guarded by mutex_.
  std::vector<Ahead> slots_;
  std::mutex mutex_;
  std::condition_variable readyCv_, spaceCv_, idleCv_;
  size_t claimed_ = 0;  // the first file no thread has claimed to read
  size_t taken_ = 0;    // the first file whose slot the reader holds
  size_t owned_ = 0;    // the first file past them
  int busy_ = 0;        // threads reading files they claimed
  int waiting_ = 0;     // threads waiting for room in the ring
  bool readerWaiting_ = false;
  bool stop_ = false;
};

}  // namespace host
