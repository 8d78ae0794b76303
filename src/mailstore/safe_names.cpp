/*
 * Turns a name that came with a file into an 8.3 name not yet used, and gives an extension for a
 * content type. SafeFileName strips the path, splits at the last dot and cleans both halves with
 * DosCharacters; only then does it fall back, sidestep device names and number duplicates, since
 * each of these steps works on the stem the one before has left. `taken` is only read, so the
 * caller has to add the returned name before asking for the next.
 */
#include "mailstore/safe_names.h"

#include <utility>

namespace mailstore {

namespace {

// Expects capitals. The stem is tested without its extension because DOS takes CON.TXT for the
// device too.
bool IsDeviceName(const std::string& stem) {
  static const std::set<std::string> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  if (kDevices.count(stem)) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// Letters in capitals, digits, "-" and "_" stay; every run of anything else is one "_". No
// "_" or "-" is left at either end, so no name begins like an option.
std::string DosCharacters(std::string_view text, size_t longest) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      c == '-' || c == '_';
    const char mapped = !kept ? '_' : (u >= 'a' && u <= 'z') ? static_cast<char>(u - 32) : c;
    // A letter outside ASCII is several bytes in UTF-8, none of them kept, so it still gives a
    // single "_".
    if (mapped == '_' && !out.empty() && out.back() == '_') continue;
    out += mapped;
  }
  const size_t first = out.find_first_not_of("_-");
  if (first == std::string::npos) return "";
  // The cut comes after the front is cleared, so leading marks use up none of the length, and
  // before the end is cleared, since it can bare a new "_": "annuals report" becomes
  // ANNUALS_REPORT, is cut to ANNUALS_ and ends as ANNUALS.
  out = out.substr(first, longest);
  while (!out.empty() && (out.back() == '_' || out.back() == '-')) out.pop_back();
  return out;
}

std::pair<std::string_view, std::string_view> Split(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

std::string SafeFileName(std::string_view original, std::string_view fallback,
                         const std::set<std::string>& taken) {
  // Only the last component counts: no directory, no drive ("C:"), no stream ("a:b").
  const size_t last = original.find_last_of("/\\:");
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
  // Seven characters plus "_" stay within eight; CON becomes CON_.
  if (IsDeviceName(stem)) stem = stem.substr(0, 7) + "_";
  auto join = [&](const std::string& s) { return extension.empty() ? s : s + "." + extension; };
  std::string candidate = join(stem);
  for (int n = 2; taken.count(candidate); ++n) {
    const std::string suffix = "~" + std::to_string(n);
    // The stem gives way to the suffix so that both fit in eight: REPORT12 becomes REPORT~2, and
    // with ~10 only five characters of it are left.
    candidate = join(stem.substr(0, 8 - suffix.size()) + suffix);
  }
  return candidate;
}

std::string ExtensionForType(std::string_view type) {
  static const std::pair<std::string_view, std::string_view> kKnown[] = {
      {"text/plain", "TXT"},
      {"text/html", "HTM"},
      {"text/csv", "CSV"},
      {"text/calendar", "ICS"},
      {"text/xml", "XML"},
      {"application/xml", "XML"},
      {"message/rfc822", "EML"},
      {"application/pdf", "PDF"},
      {"application/postscript", "PS"},
      {"application/rtf", "RTF"},
      {"application/zip", "ZIP"},
      {"application/gzip", "GZ"},
      {"application/x-tar", "TAR"},
      {"application/json", "JSN"},
      {"application/msword", "DOC"},
      {"application/vnd.ms-excel", "XLS"},
      {"application/vnd.ms-powerpoint", "PPT"},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "DOC"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "XLS"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "PPT"},
      {"application/vnd.oasis.opendocument.text", "ODT"},
      {"application/vnd.oasis.opendocument.spreadsheet", "ODS"},
      {"application/vnd.oasis.opendocument.presentation", "ODP"},
      {"image/png", "PNG"},
      {"image/jpeg", "JPG"},
      {"image/gif", "GIF"},
      {"image/bmp", "BMP"},
      {"image/tiff", "TIF"},
      {"image/webp", "WEB"},
      {"image/svg+xml", "SVG"},
      {"audio/mpeg", "MP3"},
      {"audio/ogg", "OGG"},
      {"audio/x-wav", "WAV"},
      {"video/mp4", "MP4"},
      {"video/mpeg", "MPG"},
  };
  // The comparison is exact, so `type` has to come in small letters and without parameters. The
  // families below catch what the table lacks: text/x-diff gives TXT.
  for (const auto& [known, extension] : kKnown)
    if (known == type) return std::string(extension);
  if (type.starts_with("text/")) return "TXT";
  if (type.starts_with("message/")) return "EML";
  if (type.starts_with("multipart/")) return "MIM";
  return "BIN";
}

}  // namespace mailstore
