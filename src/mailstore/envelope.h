// The envelope of a message file: the labels every reader searches for, the value taken from
// column 9 of a line, and the writing of one labelled line. Readers and writers of message
// files in the filing program all go through these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mailstore {

// Labels as they are written: eight characters, so the value starts in column 9.
inline constexpr std::string_view kFromLabel = "From:   ";
inline constexpr std::string_view kToLabel = "To:     ";
inline constexpr std::string_view kCcLabel = "CC:     ";
inline constexpr std::string_view kSubjLabel = "Subj:   ";
// The label alone ends the envelope.
inline constexpr std::string_view kTextLine = "Text: ";

// Labels as they are searched for, each with its one trailing blank.
inline constexpr std::string_view kFromMark = "From: ";
inline constexpr std::string_view kToMark = "To: ";
inline constexpr std::string_view kCcMark = "CC: ";
inline constexpr std::string_view kSubjMark = "Subj: ";
inline constexpr std::string_view kReplyMark = "RE: ";

// True when the label occurs anywhere in the line (case-sensitive).
bool HasLabel(std::string_view line, std::string_view label);
// The characters from column 9 on, at most width of them; empty for a line shorter than 9.
std::string LabelValue(std::string_view line, std::size_t width);
// The label followed directly by the value.
std::string EnvelopeLine(std::string_view label, std::string_view value);

// The lines of one field written from a list of values (addresses) as the readers take them
// back: the label and the first values, further lines from column 1, each line but the last
// ending with "," and none longer than width while it holds more than one value. Values are
// never split; a value too long for any line stands alone on its line. No values give the
// label alone.
std::vector<std::string> FieldLines(std::string_view label, const std::vector<std::string>& values,
                                    std::size_t width);

// A line ending in "," or ", " announces that its field goes on on the next line.
bool EndsWithComma(std::string_view line);
// The line without the final blank of a closing ", ".
std::string_view WithoutCommaBlank(std::string_view line);

}  // namespace mailstore
