// The filing program's program-wide data: the hand-off record, the parameter lines, the scan
// tables, the out-box naming state and the reader's position, with the host beside them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/directory_lock.h"
#include "host/host.h"
#include "kit/handoff.h"
#include "kit/params.h"
#include "mailstore/boxes.h"
#include "mailstore/dir_listing.h"

namespace boxer {

// A box's scan keeps as many messages as a four-character message number holds (its newest,
// when the box holds more); the filing list keeps 120 boxes.
inline constexpr int kMaxEntries = 9999;
inline constexpr int kMaxFilingBoxes = 120;
static_assert(static_cast<std::size_t>(kMaxEntries) <= kit::kMessageListLimit,
              "a chain carries the whole table");

// The screens a flow can jump to. Each screen routine returns the next one; a jump out of a
// deep call throws GoTo with it, and the dispatcher loop catches it.
enum class Screen {
  StartUp,               // the check of the record, the parameter file and the dispatch
  BoxMenu,               // the home screen
  BoxActionMenu,         // the screen of the box BoxName
  Reader,                // ReadMessage(reader.n)
  ComposeFilingOptions,  // for the file named by MessagePath
  ModifyContinuation,    // back from EDITOR after a modify
  ForwardCompletion,     // back from EDITOR with forward comments
  ReturnToMain,          // ChainTo WIREPOST
  End,                   // the program ends
};

struct GoTo {
  Screen next;
};

// What ScanDirectory does with each entry: the normal scan collects only (its table is built
// afterwards); the filename scan also lists it as a filename-scan row.
enum class ScanKind { Normal, Filename };

// Inputs and outputs of ScanDirectory. The screens number the entries of a list from 1, as
// they show them; the accessors take that number and the tables behind them count from 0.
struct ScanState {
  std::string scanPattern;
  ScanKind scanMode = ScanKind::Normal;
  std::string scanTitle;
  bool printingOn = false;    // the filename-scan heading and rows go to the printer
  bool filingList = false;    // names go to the filing list instead of the message list
  bool listingBoxes = false;  // the boxes are listed: the first are kept, not the newest
  // Entries on the list last scanned: the message list's or, after a filing-list scan, the
  // boxes'. The filing list leaves the message list's names alone, so that the reader goes on
  // with them once the count is put back.
  int entryCount = 0;
  std::size_t entryTotal = 0;  // entries the box holds, also those past the table's capacity
  int linesShown = 0;

  // The name of entry n of the message list; empty for a number the table does not hold.
  const std::string& NameAt(int n) const { return NumberedIn(names_, n); }
  // The directory record of entry n of the message list; all zeros for a number it does not hold.
  const mailstore::EntryBytes& RecordAt(int n) const { return NumberedIn(records_, n); }
  // The name of box n of the filing list; empty for a number it does not hold.
  const std::string& FilingBoxAt(int n) const { return NumberedIn(filingBoxes_, n); }
  // The message list's names in their order, as long as the entries kept: a box of ten
  // messages holds ten, not the table's capacity.
  const std::vector<std::string>& Names() const { return names_; }

  // Empties the message list (entryCount 0), keeping its room for the next scan.
  void ClearEntries() {
    entryCount = 0;
    names_.clear();
    records_.clear();
  }
  void ReserveEntries(std::size_t entries) {
    names_.reserve(entries);
    records_.reserve(entries);
  }
  // Keeps one more entry in the message list, as entry entryCount + 1.
  void KeepEntry(std::string_view name, const mailstore::EntryBytes& record = {}) {
    names_.resize(static_cast<std::size_t>(entryCount));
    records_.resize(static_cast<std::size_t>(entryCount));
    names_.emplace_back(name);
    records_.push_back(record);
    ++entryCount;
  }
  // Empties the filing list (entryCount 0).
  void ClearFilingBoxes() {
    entryCount = 0;
    filingBoxes_.clear();
  }
  // Keeps one more box in the filing list, as box entryCount + 1.
  void KeepFilingBox(std::string_view name) {
    filingBoxes_.resize(static_cast<std::size_t>(entryCount));
    filingBoxes_.emplace_back(name);
    ++entryCount;
  }

 private:
  template <typename T>
  static const T& NumberedIn(const std::vector<T>& table, int n) {
    static const T none{};
    return n >= 1 && n <= static_cast<int>(table.size()) ? table[static_cast<std::size_t>(n) - 1]
                                                         : none;
  }

  std::vector<std::string> names_;
  std::vector<mailstore::EntryBytes> records_;
  std::vector<std::string> filingBoxes_;
};

// State owned by AllocateOutName.
struct OutNameState {
  int currentNumber = 0;
  std::string threeDigits;
  std::string outFilePath;
  bool recomputeOnly = false;
  int renameRetryCount = 0;
};

// The reader's position and open message.
struct ReaderState {
  int n = 0;  // position of the message shown, 1..entryCount
  std::string messagePath;
  int linesShown = 0;  // lines of the message printed so far: the channel stands after them
  bool popupShown = false;
  int savedRow = 1, savedCol = 1;
  std::unique_ptr<host::DosFile> channel;
};

struct BoxerState {
  explicit BoxerState(host::Host& h) : host(h) {}
  host::Host& host;
  kit::HandoffRecord record;
  kit::ParameterList params{kit::kParameterLinesWritten};
  ScanState scan;
  OutNameState out;
  ReaderState reader;
  std::unique_ptr<host::DosFile> printer;         // open while a print run lasts
  bool unexpectedBoxShown = false;                // for the failure being handled
  std::unique_ptr<host::DirectoryLock> mailLock;  // held while the program runs

  bool Monochrome() const { return kit::IsMonochrome(params); }
  // DataPath + "\" + BoxName + "\*.*"
  std::string BoxPattern() const {
    return mailstore::FilesPattern(mailstore::BoxPath(record.dataPath, record.boxName));
  }
  std::string MessagePathOf(int n) const {
    return mailstore::MessagePath(record.dataPath, record.boxName, scan.NameAt(n));
  }
};

}  // namespace boxer
