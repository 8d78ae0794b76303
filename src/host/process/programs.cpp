/*
 * Passes a record between programs through environment variables, cut into pieces of 64 KiB, and
 * derives host file names from DOS names. Writing, joining and removing walk the same numbered
 * names upwards and stop at the first one unset, so the pieces must have no gap.
 */
#include "host/process/programs.h"

#include <cstdlib>
#include <string>

namespace host {

namespace {

constexpr std::string_view kChainVariable = "WIREPOST_CHAIN";
constexpr std::size_t kPieceSize = 64 * 1024;

// The variable of piece `i` (0-based): WIREPOST_CHAIN, WIREPOST_CHAIN_2, ...
std::string PieceName(std::size_t i) {
  std::string name(kChainVariable);
  if (i > 0) name += "_" + std::to_string(i + 1);
  return name;
}

// Unsets the pieces from `first` on, as far as they go.
void DropPiecesFrom(std::size_t first) {
  for (std::size_t i = first; std::getenv(PieceName(i).c_str()); ++i)
    unsetenv(PieceName(i).c_str());
}

}  // namespace

void PutChainRecord(const std::string& record) {
  std::size_t pieces = 0;
  // The test for 0 makes an empty record still set the first variable, so it is taken back as
  // empty, not as absent. A record of 150000 bytes is cut at 0, 65536 and 131072: three variables.
  for (std::size_t at = 0; at == 0 || at < record.size(); at += kPieceSize, ++pieces)
    setenv(PieceName(pieces).c_str(), record.substr(at, kPieceSize).c_str(), 1);
  // Pieces left from a longer earlier record would otherwise be joined onto this one.
  DropPiecesFrom(pieces);
}

void DropChainRecord() {
  DropPiecesFrom(0);
}

bool IsChainRecordEntry(std::string_view entry) {
  if (!entry.starts_with(kChainVariable)) return false;
  entry.remove_prefix(kChainVariable.size());
  if (entry.starts_with('=')) return true;
  if (!entry.starts_with('_')) return false;
  entry.remove_prefix(1);
  const std::size_t digits = entry.find_first_not_of("0123456789");
  // At least one digit must stand before the "=", so "WIREPOST_CHAIN_=x" is refused.
  return digits != 0 && digits != std::string_view::npos && entry[digits] == '=';
}

std::string HostProgramName(std::string_view dosName) {
  const size_t slash = dosName.find_last_of("\\/:");
  if (slash != std::string_view::npos) dosName.remove_prefix(slash + 1);
  const size_t dot = dosName.find('.');
  if (dot != std::string_view::npos) dosName = dosName.substr(0, dot);
  std::string name(dosName);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::optional<std::string> TakeChainRecord() {
  const char* first = std::getenv(PieceName(0).c_str());
  if (!first) return std::nullopt;
  std::string record = first;
  for (std::size_t i = 1; const char* piece = std::getenv(PieceName(i).c_str()); ++i)
    record += piece;
  DropChainRecord();
  return record;
}

}  // namespace host
