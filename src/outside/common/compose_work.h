// The work files of a message being composed, kept in the data directory between the runs of
// COMPOSE and COMPOSE1: the envelope COMPOSE filled in, the text COMPOSE1 writes, and the
// record of the files attached (their copies lie under DataPath\PARTS).
#pragma once

#include <string>
#include <string_view>

namespace outside {

inline constexpr const char* kEnvelopeWorkFile = "COMPOSE.ENV";
inline constexpr const char* kTextWorkFile = "COMPOSE.TXT";
inline constexpr const char* kAttachmentsWorkFile = "COMPOSE.ATT";

// A work file in a directory given as the suite gives it ("C:\MAIL" or "C:\MAIL\"; "C:" is the root
// of C:).
inline std::string WorkFilePath(std::string_view directory, const char* name) {
  std::string path(directory);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + name;
}

}  // namespace outside
