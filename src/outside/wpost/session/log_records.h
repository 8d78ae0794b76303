// The records wpost writes into the activity log (WPOST.LOG) and the status log (STATUS.LOG):
// 80 characters each, in the columns the suite's log screens head them with.
#pragma once

#include <string>
#include <string_view>

namespace wpost {

inline constexpr int kLogRecordWidth = 80;
inline constexpr const char* kSystemName = "WIREPOST";

// Activity log: system name in columns 1-11, date 15-24, time 27-34, the user's name
// ("CAP. NAME") 38-47, the activity 60-79.
std::string ActivityRecord(std::string_view date, std::string_view time, std::string_view user,
                           std::string_view activity);

// Status log: sequence number from column 1, "MM-DD-YYYY HH:MM:SS" from column 9, the subject
// from column 29 (26 characters), what happened from column 56 (25 characters).
std::string StatusRecord(long sequence, std::string_view date, std::string_view time,
                         std::string_view subject, std::string_view message);

}  // namespace wpost
