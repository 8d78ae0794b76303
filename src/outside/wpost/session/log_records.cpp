/*
 * Lays out log records of fixed width. A record starts as a full line of blanks and Put overwrites
 * one range of columns per field, so short fields need no padding and the gaps between fields stay
 * blank.
 */
#include "outside/wpost/session/log_records.h"

#include "outside/wpost/format/printable_text.h"

namespace wpost {

namespace {

// Writes text into record from 1-based column col, at most width characters.
void Put(std::string& record, int col, int width, std::string_view text) {
  std::string clean = PrintableText(text.substr(0, static_cast<size_t>(width)));
  // As many characters go out as come in, which keeps the record's length; column 15 is index 14.
  record.replace(static_cast<size_t>(col - 1), clean.size(), clean);
}

}  // namespace

std::string ActivityRecord(std::string_view date, std::string_view time, std::string_view user,
                           std::string_view activity) {
  std::string record(kLogRecordWidth, ' ');
  Put(record, 1, 11, kSystemName);
  Put(record, 15, 10, date);
  Put(record, 27, 8, time);
  Put(record, 38, 10, user);
  Put(record, 60, 20, activity);
  return record;
}

std::string StatusRecord(long sequence, std::string_view date, std::string_view time,
                         std::string_view subject, std::string_view message) {
  std::string record(kLogRecordWidth, ' ');
  Put(record, 1, 7, std::to_string(sequence));
  // Ten characters of date, a blank and eight of time make the 19.
  Put(record, 9, 19, std::string(date) + " " + std::string(time));
  Put(record, 29, 26, subject);
  Put(record, 56, 25, message);
  return record;
}

}  // namespace wpost
