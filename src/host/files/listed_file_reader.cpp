#include "host/files/listed_file_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

#include "host/files/dos_file.h"
#include "host/files/internal/helper_threads.h"

namespace host {
namespace {

// A thread claims this many files at a time, and hands them to the reader together: a
// hand-over that wakes the other side costs about as much as opening a file.
constexpr size_t kChunk = 16;
// Chunks read ahead per thread at most.
constexpr size_t kChunksAhead = 2;
// Files up to this size are read ahead whole; a larger one is only opened ahead, and read by
// its reader. So the ring holds at most this much a file.
constexpr size_t kAheadBytes = 16 * 1024;
// A list shorter than this is opened file by file, as the reader asks: waking the threads
// would cost more than they save.
constexpr size_t kFewestAhead = 2 * kChunk;

}  // namespace

struct ListedFileReader::Ahead {
  int fd = -1;  // open, or -1: not opened here, or read whole and closed
  // The slot's own buffer, kept from file to file: the bytes are copied out on the reader's
  // thread, so that memory is taken and given back on one thread.
  std::unique_ptr<char[]> buffer;
  size_t length = 0;
  bool read = false;   // `buffer` holds the first `length` bytes
  bool whole = false;  // ... and they are all of the file
  bool ready = false;  // a thread has done with it
  ~Ahead() { Drop(); }
  void Drop() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

int ListedFileReader::DefaultThreads() {
  return HelperThreads();
}

ListedFileReader::ListedFileReader(DosFs& fs, int threads)
    : fs_(fs), mostThreads_(std::max(threads, 0)) {}

ListedFileReader::~ListedFileReader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  spaceCv_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ListedFileReader::StartThreads() {
  slots_ = std::vector<Ahead>(static_cast<size_t>(mostThreads_) * kChunksAhead * kChunk);
  for (int i = 0; i < mostThreads_; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the threads started do the work
    }
  }
}

void ListedFileReader::Start(std::string_view dosPath, std::vector<ListedFile> files) {
  std::unique_lock lock(mutex_);
  // The threads are done with the list before: no claim of it is being read.
  idleCv_.wait(lock, [&] { return busy_ == 0; });
  for (Ahead& slot : slots_) {
    slot.Drop();
    slot.ready = false;
  }
  claimed_ = taken_ = owned_ = next_ = 0;
  directory_.reset();
  directory_ = std::make_unique<DosDirectory>(fs_, dosPath);
  files_ = std::move(files);
  if (threads_.empty() && mostThreads_ > 0 && files_.size() >= kFewestAhead) StartThreads();
  ahead_ = !threads_.empty() && files_.size() >= kFewestAhead;
  // A list not read ahead is never claimed.
  if (!ahead_) claimed_ = files_.size();
  const bool wake = ahead_ && waiting_ > 0;
  lock.unlock();
  if (wake) spaceCv_.notify_all();
}

bool ListedFileReader::CanClaim() const {
  if (claimed_ >= files_.size()) return false;
  // Room for a whole chunk (or what is left of the list), so that chunks stay whole.
  const size_t room = taken_ + slots_.size() - claimed_;
  return room >= std::min(kChunk, files_.size() - claimed_);
}

void ListedFileReader::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waiting_;
    spaceCv_.wait(lock, [&] { return stop_ || CanClaim(); });
    --waiting_;
    if (stop_) return;
    const size_t begin = claimed_;
    const size_t end = std::min({begin + kChunk, files_.size(), taken_ + slots_.size()});
    claimed_ = end;
    ++busy_;
    lock.unlock();
    // The claimed slots are this thread's until they are marked ready.
    for (size_t i = begin; i < end; ++i) ReadAhead(files_[i], slots_[i % slots_.size()]);
    lock.lock();
    for (size_t i = begin; i < end; ++i) slots_[i % slots_.size()].ready = true;
    --busy_;
    if (readerWaiting_ && begin <= taken_ && taken_ < end) readyCv_.notify_one();
    if (busy_ == 0) idleCv_.notify_all();
  }
}

void ListedFileReader::ReadAhead(const ListedFile& file, Ahead& ahead) const {
  ahead.read = ahead.whole = false;
  ahead.length = 0;
  ahead.fd = directory_->OpenRelative(file.name);
  const size_t capacity = HostFile::BufferSizeFor(file.size);
  if (ahead.fd < 0 || capacity > kAheadBytes) return;
  if (!ahead.buffer) {
    // Short of memory, the reader reads the file itself.
    ahead.buffer.reset(new (std::nothrow) char[kAheadBytes]);
    if (!ahead.buffer) return;
  }
  ssize_t n;
  do {
    n = read(ahead.fd, ahead.buffer.get(), capacity);
  } while (n < 0 && errno == EINTR);
  // A failed read moved nothing: the reader reads again, and meets the failure itself.
  if (n < 0) return;
  ahead.read = true;
  ahead.length = static_cast<size_t>(n);
  // Less than a buffer of a file read at its known size is all of it, as HostFile reads.
  // Closing a descriptor only read from loses nothing, so it is closed here.
  if (ahead.length < capacity) {
    ahead.whole = true;
    ahead.Drop();
  }
}

std::unique_ptr<DosFile> ListedFileReader::Next() {
  if (!directory_ || next_ >= files_.size()) return nullptr;
  const ListedFile& file = files_[next_];
  if (!ahead_) {
    ++next_;
    return directory_->OpenListedFile(file.name, file.size);
  }
  if (next_ == owned_) TakeReady();
  return Adopt(file, slots_[next_++ % slots_.size()]);
}

void ListedFileReader::TakeReady() {
  std::unique_lock lock(mutex_);
  // The files taken before are done with: their slots are free again.
  for (; taken_ < owned_; ++taken_) slots_[taken_ % slots_.size()].ready = false;
  if (waiting_ > 0 && CanClaim()) spaceCv_.notify_all();
  readerWaiting_ = true;
  readyCv_.wait(lock, [&] { return slots_[taken_ % slots_.size()].ready; });
  readerWaiting_ = false;
  while (owned_ < files_.size() && owned_ < taken_ + slots_.size() &&
         slots_[owned_ % slots_.size()].ready)
    ++owned_;
}

std::unique_ptr<DosFile> ListedFileReader::Adopt(const ListedFile& file, Ahead& ahead) {
  if (ahead.fd < 0 && !ahead.whole) return directory_->OpenListedFile(file.name, file.size);
  const size_t capacity = HostFile::BufferSizeFor(file.size);
  std::unique_ptr<char[]> bytes;
  if (ahead.read) {
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(ahead.buffer.get(), ahead.length, bytes.get());
  }
  const int fd = std::exchange(ahead.fd, -1);
  return directory_->AdoptReadAhead(file.name, fd, std::move(bytes), capacity, ahead.length,
                                    ahead.whole);
}

}  // namespace host
