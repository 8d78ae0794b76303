// F5 of the disk utilities: the words to find, the messages of every box that hold them, and
// the one picked shown in the filing program's reader.
#include <algorithm>

#include "kit/fields.h"
#include "kit/form_frame.h"
#include "kit/params.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "mailstore/boxes.h"
#include "mailstore/count_text.h"
#include "mailstore/display_name.h"
#include "outside/common/chain_on.h"
#include "outside/common/notice.h"
#include "outside/utility/list_text.h"
#include "outside/utility/message_search.h"
#include "outside/utility/pick_list.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

constexpr const char* kTitle = "SEARCH ALL BOXES";
// A field covers columns 18 to 75. Row 17 serves both the complaint about an empty form and the
// line SEARCHING..., so whoever writes there has to blank what the other left.
constexpr int kFieldCol = 18, kFieldWidth = 58, kProblemRow = 17;

// Ties a line of the form to one string of SearchQuery through a pointer to member, so that
// drawing and editing run over the same table and cannot disagree about rows.
struct FormField {
  const char* label;
  int row;
  std::string SearchQuery::*words;
};
const FormField kFields[] = {
    {"From:", 5, &SearchQuery::from},
    {"To or CC:", 7, &SearchQuery::to},
    {"Subject:", 9, &SearchQuery::subject},
    {"Text:", 11, &SearchQuery::text},
};
// Has to equal the number of rows in kFields, whose own size is deduced: the wrap-around of the
// cursor and the test for the last field both rest on it.
constexpr int kFieldCount = 4;

void DrawForm(host::Host& host, const SearchQuery& query) {
  kit::DrawFormFrame(host, kTitle, "WORDS TO FIND", 15,
                     kit::KeyLine("[F2] SEARCH   [UP] [DOWN] [TAB] MOVE", "[F10] EXIT/CANCEL"));
  for (const FormField& f : kFields) {
    kit::PrintAt(host, f.row, 4, f.label, kit::BrightWhite, kit::Black);
    kit::PaintField(host, f.row, kFieldCol, kFieldWidth);
    // Words longer than the field are cut for display alone; the query keeps them whole.
    kit::WriteTextAt(host, (query.*f.words).substr(0, kFieldWidth), f.row, kFieldCol,
                     kit::kFieldAttribute);
  }
  kit::PrintAt(host, 13, 4, "Every word of every line filled in is looked for, capitals or not.",
               kit::LightCyan, kit::Black);
}

// Edits the words until F2, or ENTER in the last field, asks for the search (true), or F10
// (false).
bool EditQuery(host::Host& host, SearchQuery& query) {
  DrawForm(host, query);
  int field = 0;
  for (;;) {
    const FormField& f = kFields[field];
    std::string& words = query.*f.words;
    host.display.SetColour(kit::Black, kit::White);
    // The length passed is at least 58 but grows with text that is already longer: 70 characters
    // give 70, an empty line gives 58.
    const kit::FieldExit exit =
        kit::EditField(host, kit::Program::Wirepost, f.row, kFieldCol,
                       std::max<int>(kFieldWidth, static_cast<int>(words.size())), false, words);
    while (!words.empty() && words.back() == ' ') words.pop_back();
    host.display.SetColour(kit::BrightWhite, kit::Black);
    // The words are edited in the caller's query and have lost their trailing spaces by now, so
    // what was typed before F10 is still there when the form is opened again.
    if (exit == kit::FieldExit::F10) return false;
    if (exit == kit::FieldExit::Up) {
      // Adding the count first keeps the remainder from going negative: from field 0, (0 + 4 - 1)
      // % 4 is 3, the last one.
      field = (field + kFieldCount - 1) % kFieldCount;
      continue;
    }
    // In the last field, index 3, Next starts the search. Exits other than F2, F10, Up and that
    // one move down, and from index 3 they wrap to 0.
    const bool search =
        exit == kit::FieldExit::F2 || (exit == kit::FieldExit::Next && field == kFieldCount - 1);
    if (!search) {
      field = (field + 1) % kFieldCount;
      continue;
    }
    // With no words the loop goes round again in the same field, and the complaint stays on the
    // screen meanwhile.
    if (!query.Empty()) return true;
    kit::PrintAt(host, kProblemRow, 4, "TYPE A WORD TO FIND IN ONE OF THE LINES.", kit::Yellow,
                 kit::LightBlue);
    host.Beep();
  }
}

// A hit the scan leaves out has no number there: "-".
std::string HitRow(size_t index, const SearchHit& hit) {
  const std::string number = hit.Readable() ? std::to_string(hit.number) : "-";
  // The widths have to match list.heading in ShowHits: the index ends at column 3, the box starts
  // at 5, the number ends at 21, the person starts at 24, the date at 44 and, after a date of
  // eight characters, the subject at 54.
  return Fit(std::to_string(index), 4, true) + " " + Fit(mailstore::DisplayName(hit.box), 12) +
         " " + Fit(number, 4, true) + "  " + Fit(hit.person, 18) + "  " + hit.date + "  " +
         Fit(hit.subject, 25);
}

// Chains to the filing program's reader at the message, with the box's message list as its
// scan would make it.
[[noreturn]] void ReadInFilingProgram(host::Host& host, const kit::HandoffRecord& received,
                                      const SearchHit& hit, const BoxScan& scan) {
  // Starts from the record received, so that the fields not set below go on to the next program
  // unchanged.
  kit::HandoffRecord record = received;
  record.entryAction = kit::kReadMessageAction;
  record.boxName = hit.box;
  record.messageNumber = kit::NumberText(hit.number);
  // Counted from the very list handed over in messageList, so the two agree.
  record.messageCount = kit::NumberText(static_cast<long>(scan.names.size()));
  record.messageList = scan.names;
  host.display.SetColour(kit::BrightWhite, kit::Black);
  host.display.Clear();
  outside::ChainOn(host, kTitle, record, "BOXER");
}

// The hits until F10; a hit picked goes to the reader.
void ShowHits(host::Host& host, const kit::HandoffRecord& record, const SearchResult& result) {
  PickList list;
  list.title = "FOUND: " + Count(static_cast<long>(result.hits.size()), "MESSAGE", "MESSAGES") +
               " OF " + std::to_string(result.searched) + " SEARCHED";
  list.heading = "   # BOX           NO.  FROM OR TO          DATE      SUBJECT";
  for (size_t i = 0; i < result.hits.size(); ++i)
    list.rows.push_back(HitRow(i + 1, result.hits[i]));
  // The test also guards front(), which must not be called on an empty list.
  if (!result.unreadable.empty())
    list.note = Count(static_cast<long>(result.unreadable.size()), "MESSAGE", "MESSAGES") +
                " COULD NOT BE READ, FIRST " + result.unreadable.front() + ".";
  list.prompt = "Number of the message to read: ";
  list.leave = "NEW SEARCH";
  // Declared outside the loop so that a second pick does not start again from a fresh 0.
  int page = 0;
  for (;;) {
    const int n = PickFromList(host, list, page);
    if (n == 0) return;
    // Rows are numbered from 1 because 0 means leaving, so row 1 is hits[0].
    const SearchHit& hit = result.hits[static_cast<size_t>(n - 1)];
    const BoxScan* scan = result.ScanOf(hit.box);
    // This call does not return. What follows is therefore reached just for a hit without a number
    // or without a scan of its box.
    if (hit.Readable() && scan) ReadInFilingProgram(host, record, hit, *scan);
    // The sizes are unsigned, so the smaller of the two is subtracted: if the capacity were 1,000,
    // then 1,200 entries would give 200, and 900 would give 0 instead of wrapping to a huge
    // number.
    const std::size_t entries = scan ? scan->entries : 0;
    outside::ShowNotice(
        host, kTitle,
        {hit.name + " of " + mailstore::DisplayName(hit.box) + " is among the oldest " +
             mailstore::WithThousands(entries - std::min<std::size_t>(entries, kScanCapacity)) +
             " of its " + mailstore::WithThousands(entries) +
             " messages: the filing program lists the newest " +
             mailstore::WithThousands(kScanCapacity) + " of a box.",
         "File or purge some of that box's messages first; then it can be read."});
  }
}

}  // namespace

// Each way back from a search, be it an error, no hits or leaving the list, leads to the form
// again; F10 there ends the loop. A message picked for reading leaves through the chain instead.
void SearchScreen(host::Host& host, const kit::HandoffRecord& record, SearchQuery& query) {
  while (EditQuery(host, query)) {
    // The complaint is 40 characters long and SEARCHING... just 12, so its tail and its blue
    // background would stay without these blanks.
    kit::PrintAt(host, kProblemRow, 4, std::string(60, ' '), kit::BrightWhite, kit::Black);
    kit::PrintAt(host, kProblemRow, 4, "SEARCHING...", kit::Yellow, kit::Black);
    // Nothing more is drawn here until the search is over, so the line must reach the screen
    // before it starts.
    host.screen.Present(host.display);
    SearchResult result;
    try {
      result = SearchBoxes(host.fs, record.dataPath, query);
    } catch (const host::DosError& error) {
      outside::ShowNotice(host, kTitle,
                          {"The boxes in " + record.dataPath +
                           " cannot be searched: " + DosErrorName(error.code) + "."});
      // The words are kept, and the form comes back with them filled in.
      continue;
    }
    if (result.hits.empty()) {
      outside::ShowNotice(host, kTitle,
                          {"No message holds those words (" +
                           Count(result.searched, "message", "messages") + " searched)."});
      continue;
    }
    ShowHits(host, record, result);
  }
}

}  // namespace utility
