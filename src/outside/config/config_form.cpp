/*
 * Shows the settings on three pages and edits them one field at a time. A table gives each field
 * its page and place; the loop in ConfigForm lets the user edit a field directly in the caller's
 * values, then acts on the key that ended the typing. F2 checks the values first and saves them
 * second, and a failure of either leaves the form open with its reason on row 22. The table, the
 * Field numbers and the page arrays must stay in step, since fields and pages are plain indexes
 * into them.
 */
#include "outside/config/config_form.h"

#include <algorithm>
#include <array>

#include "kit/fields.h"
#include "kit/form_frame.h"
#include "kit/param_schema.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "outside/config/secret_field.h"

namespace config {

namespace {

// Both rows lie below the lowest field of the pages (row 19), so messages do not cover a value.
constexpr int kProblemRow = 22, kHintRow = 23;

// `width` is the number of cells shown, `maxLength` the number of characters accepted. They differ
// for the server passwords: 40 cells for up to 255 characters.
struct Place {
  int page;  // 0: the suite's lines and lines 4 to 7; 1: the mail servers; 2: the repeated
             // receive, the purged mail and the quoting in answers
  int labelRow;
  const char* label;
  int row, col, width, maxLength;
  bool masked;
  bool longSecret = false;  // masked, and longer than its field: see secret_field.h
};

constexpr int kPageCount = 3;
constexpr std::array<const char*, kPageCount> kHeadings = {"PARAMETERS", "MAIL SERVERS",
                                                           "RECEIVING AND PURGING"};
// Each caption names the page F3 leads to, not the one on show, so it must agree with the (page +
// 1) % kPageCount step in ConfigForm.
constexpr std::array<const char*, kPageCount> kPageKeys = {"[F3] PAGE 2", "[F3] PAGE 3",
                                                           "[F3] PAGE 1"};

// In the order of Field.
const std::array<Place, kFieldCount> kPlaces = {{
    {0, 4, "System drive (A-Z):", 4, 30, 1, 1, false},
    {0, 5, "System directory:", 5, 30, 40, 40, false},
    {0, 6, "Printer number (1 = LPT1):", 6, 30, 1, 1, false},
    {0, 7, "User name:", 7, 30, 40, 40, false},
    {0, 8, "Password:", 8, 30, 30, 30, true},
    {0, 9, "Password again:", 9, 30, 30, 30, true},
    {0, 10, "Monochrome (YES/NO):", 10, 30, 3, 3, false},
    {0, 12, "Outgoing mail command:", 13, 5, 72, 72, false},
    {0, 14, "Incoming Maildir:", 15, 5, 72, 72, false},
    {0, 16, "Your own mail address:", 17, 5, 72, 72, false},
    {0, 18, "Other-system command:", 19, 5, 72, 72, false},
    {1, 4, "Outgoing mail server:", 5, 5, 72, 72, false},
    {1, 6, "Incoming mail server:", 7, 5, 72, 72, false},
    {1, 8, "Login name:", 9, 5, 72, 72, false},
    {1, 10, "CA file:", 11, 5, 72, 72, false},
    {1, 12, "POP3 delete (YES/NO):", 13, 5, 3, 3, false},
    {1, 15, "Server password:", 15, 30, 40, 255, true, true},
    {1, 16, "Server password again:", 16, 30, 40, 255, true, true},
    {1, 18, "Password command:", 19, 5, 72, 72, false},
    {2, 4, "Receive again every (minutes):", 4, 36, 4, 4, false},
    {2, 6, "Keep purged mail (days):", 6, 36, 4, 4, false},
    {2, 15, "Quote the message in answers (YES/NO):", 15, 42, 3, 3, false},
}};

const Place& PlaceOf(int field) {
  return kPlaces[static_cast<size_t>(field)];
}

// The first field of a page.
int FirstFieldOf(int page) {
  // The lowest field number of a page is taken as its first, so F3 enters the pages at fields 0,
  // 11 and 19.
  for (int f = 0; f < kFieldCount; ++f)
    if (PlaceOf(f).page == page) return f;
  return 0;
}

void ShowText(host::Host& host, const Place& place, const std::string& text) {
  kit::PaintField(host, place.row, place.col, place.width);
  // A long secret passes on only its length, never its text. Another masked value shows one block
  // for each character, which does reveal its length.
  std::string shown = place.longSecret ? SecretShown(text.size(), place.width)
                      : place.masked   ? std::string(text.size(), '\xB2')
                                       : text.substr(0, place.width);
  kit::WriteTextAt(host, shown.substr(0, place.width), place.row, place.col, kit::kFieldAttribute);
}

void DrawPage(host::Host& host, const ConfigValues& values, const FormRules& rules, int page) {
  const size_t p = static_cast<size_t>(page);
  kit::DrawFormFrame(
      host, "WIREPOST CONFIGURATION", kHeadings[p], 21,
      kit::KeyLine(std::string("[F2] SAVE   ") + kPageKeys[p] + "   [UP] [DOWN] [TAB] MOVE",
                   "[F10] EXIT/CANCEL"));
  // Goes through the fields of all pages and skips those of the others, so a new field needs only
  // its row in the table to be drawn.
  for (int f = 0; f < kFieldCount; ++f) {
    const Place& place = PlaceOf(f);
    if (place.page != page) continue;
    kit::PrintAt(host, place.labelRow, 3, place.label, kit::BrightWhite, kit::Black);
    ShowText(host, place, values.Of(static_cast<Field>(f)));
  }
  // Column 61 leaves one blank after the password field, which fills columns 30 to 59. The server
  // password's note stands at 71 for the same reason: 30 + 40 + 1.
  if (page == 0 && rules.passwordStored)
    kit::PrintAt(host, 8, 61, "(empty: kept)", kit::LightCyan, kit::Black);
  if (page == 1 && rules.serverPasswordStored)
    kit::PrintAt(host, 15, 71, "(kept)", kit::LightCyan, kit::Black);
  if (page == 1)
    kit::PrintAt(host, 20, 3,
                 "The servers take the command's password, else this one, else page 1's.",
                 kit::LightCyan, kit::Black);
  if (page == 2) {
    kit::PrintAt(host, 9, 3,
                 "A connection set for later (connect menu F3 to F5, then F9) is followed by",
                 kit::LightCyan, kit::Black);
    kit::PrintAt(host, 10, 3, "a check for mail this often, until F10 on its waiting screen.",
                 kit::LightCyan, kit::Black);
    kit::PrintAt(host, 12, 3, "A purged message is kept this long: F6 of the disk utilities",
                 kit::LightCyan, kit::Black);
    kit::PrintAt(host, 13, 3, "brings it back into its box.", kit::LightCyan, kit::Black);
    kit::PrintAt(host, 17, 3, "YES: the editor opens an answer on the message answered, each line",
                 kit::LightCyan, kit::Black);
    kit::PrintAt(host, 18, 3, "after \"> \", under \"On 12/21/26, Alice Green wrote:\".",
                 kit::LightCyan, kit::Black);
  }
}

void ShowHint(host::Host& host, int field) {
  // The whole row is blanked first, or a short help line would leave the end of a longer one
  // standing.
  kit::PrintAt(host, kHintRow, 1, std::string(80, ' '), kit::BrightWhite, kit::Black);
  kit::PrintAt(host, kHintRow, 2, FieldHelp(static_cast<Field>(field)), kit::LightCyan, kit::Black);
}

void ShowProblem(host::Host& host, const std::string& problem) {
  kit::PrintAt(host, kProblemRow, 1, std::string(80, ' '), kit::BrightWhite, kit::Black);
  // From column 2, 78 characters reach column 79; a longer reason is cut there.
  kit::PrintAt(host, kProblemRow, 2, problem.substr(0, 78), kit::Yellow, kit::LightBlue);
  host.Beep();
}

void ClearProblem(host::Host& host) {
  kit::PrintAt(host, kProblemRow, 1, std::string(80, ' '), kit::BrightWhite, kit::Black);
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

std::string_view FieldHelp(Field field) {
  // The second password field sets no line of its own.
  if (field == Field::PasswordAgain || field == Field::ServerPasswordAgain)
    return "The same password again, so that a typing slip cannot lock you out.";
  return kit::SchemaOf(LineOf(field)).help;
}

bool ConfigForm(host::Host& host, ConfigValues& values, const FormRules& rules) {
  int field = 0, page = 0;
  // The first page is drawn here because turnTo draws only when the page changes.
  DrawPage(host, values, rules, page);
  // Shows the page of the field, drawn afresh when it is the other one.
  auto turnTo = [&](int next) {
    field = next;
    if (PlaceOf(field).page == page) return;
    page = PlaceOf(field).page;
    DrawPage(host, values, rules, page);
  };
  for (;;) {
    const Place& place = PlaceOf(field);
    // A reference into the caller's values: what is typed lands there at once, even if F10 then
    // leaves. The caller must therefore ignore the values when the form returns false.
    std::string& text = values.Of(static_cast<Field>(field));
    ShowHint(host, field);
    ShowText(host, place, text);
    host.display.SetColour(kit::Black, kit::White);
    // A value longer than its field (written by hand) is kept whole.
    const int maxLength = std::max(place.maxLength, static_cast<int>(text.size()));
    // Both editors return the key that ended the typing. The secret one gets the table's limit of
    // 255, not the widened one.
    const kit::FieldExit exit =
        place.longSecret ? EditSecretField(host, place.row, place.col, place.width,
                                           static_cast<std::size_t>(place.maxLength), text)
                         : kit::EditField(host, kit::Program::Wirepost, place.row, place.col,
                                          maxLength, place.masked, text);
    // Blanks at the end of a password belong to it, so masked fields are left as typed.
    if (!place.masked) TrimTrailingBlanks(text);
    ShowText(host, place, text);
    if (exit == kit::FieldExit::F10) {
      host.display.SetColour(kit::BrightWhite, kit::Black);
      return false;
    }
    if (exit == kit::FieldExit::Up) {
      // Adding kFieldCount before the remainder keeps the number from going below 0: Up from the
      // first field reaches the last, and the page turns with it.
      turnTo((field + kFieldCount - 1) % kFieldCount);
      continue;
    }
    if (exit == kit::FieldExit::F3) {
      // From the third page (page 2), (2 + 1) % 3 gives page 0 again.
      turnTo(FirstFieldOf((page + 1) % kPageCount));
      continue;
    }
    // Any key that ends the typing and has no case of its own moves on to the next field; the last
    // is followed by the first.
    if (exit != kit::FieldExit::F2) {
      turnTo((field + 1) % kFieldCount);
      continue;
    }
    // An old reason is removed only here or by drawing a page, so it stays readable while the user
    // moves to the field at fault.
    ClearProblem(host);
    auto problem =
        CheckValues(values, rules.passwordStored, rules.passwordOffset, rules.programFound);
    if (problem) {
      // Masked text cannot be compared by eye, so both copies are emptied and typed anew. Only the
      // repeated field is painted here; the first becomes the current field, which the loop
      // paints.
      if (problem->field == Field::Password) {
        values.password.clear();
        values.passwordAgain.clear();
        ShowText(host, PlaceOf(static_cast<int>(Field::PasswordAgain)), "");
      }
      if (problem->field == Field::ServerPassword) {
        values.serverPassword.clear();
        values.serverPasswordAgain.clear();
        ShowText(host, PlaceOf(static_cast<int>(Field::ServerPasswordAgain)), "");
      }
      // The page is turned before the reason is shown, so that drawing the page cannot paint over
      // it.
      turnTo(static_cast<int>(problem->field));
      ShowProblem(host, problem->message);
      continue;
    }
    // The values stay as typed when the save fails, so F2 can simply be pressed again.
    if (auto failure = rules.save(values)) {
      ShowProblem(host, *failure);
      continue;
    }
    host.display.SetColour(kit::BrightWhite, kit::Black);
    return true;
  }
}

}  // namespace config
