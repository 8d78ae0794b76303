#include "outside/wpost/format/part_names.h"

#include <cctype>
#include <utility>

namespace wpost {

namespace {

bool IsDeviceName(const std::string& stem) {
  static const std::set<std::string> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  if (kDevices.count(stem)) return true;
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// Letters in capitals, digits, "-" and "_" stay; every run of anything else is one "_".
std::string DosCharacters(std::string_view text, size_t longest) {
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    char mapped = (u < 0x80 && (std::isalnum(u) || c == '-' || c == '_'))
                      ? static_cast<char>(std::toupper(u))
                      : '_';
    if (mapped == '_' && !out.empty() && out.back() == '_') continue;
    out += mapped;
    if (out.size() >= longest) break;
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  size_t first = out.find_first_not_of('_');
  return first == std::string::npos ? "" : out.substr(first);
}

std::pair<std::string, std::string> Split(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

}  // namespace

std::string SafePartName(std::string_view original, std::string_view fallback,
                         const std::set<std::string>& taken) {
  // Only the last component counts: no directory, no drive ("C:"), no stream ("a:b").
  size_t last = original.find_last_of("/\\:");
  std::string_view name = last == std::string_view::npos ? original : original.substr(last + 1);
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  auto [rawStem, rawExtension] = Split(name);
  std::string stem = DosCharacters(rawStem, 8);
  std::string extension = DosCharacters(rawExtension, 3);
  if (stem.empty()) {
    auto [fallbackStem, fallbackExtension] = Split(fallback);
    stem = fallbackStem;
    if (extension.empty()) extension = fallbackExtension;
  }
  if (IsDeviceName(stem)) stem = stem.substr(0, 7) + "_";
  auto join = [&](const std::string& s) { return extension.empty() ? s : s + "." + extension; };
  std::string candidate = join(stem);
  for (int n = 2; taken.count(candidate); ++n) {
    std::string suffix = "~" + std::to_string(n);
    candidate = join(stem.substr(0, 8 - suffix.size()) + suffix);
  }
  return candidate;
}

std::string ExtensionFor(std::string_view mimeType) {
  static const std::pair<std::string_view, std::string_view> kKnown[] = {
      {"text/plain", "TXT"},        {"text/html", "HTM"},       {"text/csv", "CSV"},
      {"text/calendar", "ICS"},     {"text/xml", "XML"},        {"message/rfc822", "EML"},
      {"application/pdf", "PDF"},   {"application/zip", "ZIP"}, {"application/json", "JSN"},
      {"image/png", "PNG"},         {"image/jpeg", "JPG"},      {"image/gif", "GIF"},
      {"image/svg+xml", "SVG"},     {"audio/mpeg", "MP3"},      {"video/mp4", "MP4"},
      {"application/msword", "DOC"}};
  for (const auto& [type, extension] : kKnown)
    if (type == mimeType) return std::string(extension);
  if (mimeType.substr(0, 5) == "text/") return "TXT";
  if (mimeType.substr(0, 8) == "message/") return "EML";
  if (mimeType.substr(0, 10) == "multipart/") return "MIM";
  return "BIN";
}

}  // namespace wpost
