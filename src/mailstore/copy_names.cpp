#include "mailstore/copy_names.h"

#include <utility>

#include "host/text/utf8.h"
#include "mailstore/safe_names.h"

namespace mailstore {

namespace {

// The longest text taken as an extension; a longer one after the last dot is part of the stem.
constexpr std::size_t kLongestExtension = 16;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsBlankControl(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

// Control characters and the invisible ones that change the direction or joining of text
// ("resume\u202Efdp.exe" shows as "resumeexe.pdf").
bool IsDropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

// The last component, as whole UTF-8 characters without the dropped ones: a byte that is no
// part of a character becomes "_", a blank control a blank, and blanks do not repeat.
std::string CleanComponent(std::string_view original) {
  const std::size_t slash = original.find_last_of("/\\");
  if (slash != std::string_view::npos) original.remove_prefix(slash + 1);
  std::string out;
  while (!original.empty()) {
    const host::Utf8Char decoded = host::DecodeUtf8(original);
    if (!decoded.valid) {
      out += '_';
      original.remove_prefix(1);
      continue;
    }
    const std::string_view character = original.substr(0, decoded.length);
    original.remove_prefix(decoded.length);
    const char32_t c = decoded.code;
    if (c == ' ' || IsBlankControl(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (!IsDropped(c)) {
      out += character;
    }
  }
  return out;
}

// Without dots, dashes and blanks in front (a hidden file, an option) and dots and blanks at
// the end.
std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(". -");
  if (first == std::string::npos) return "";
  text.erase(0, first);
  text.erase(text.find_last_not_of(". ") + 1);
  return text;
}

struct Parts {
  std::string stem, extension;  // the extension without its dot; may be empty
};

Parts Split(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > kLongestExtension)
    return {name, ""};
  Parts parts{name.substr(0, dot), name.substr(dot + 1)};
  // A compressed tar keeps both of its extensions together.
  if (parts.stem.size() > 4 && Lower(parts.stem.substr(parts.stem.size() - 4)) == ".tar") {
    parts.extension = parts.stem.substr(parts.stem.size() - 3) + "." + parts.extension;
    parts.stem.erase(parts.stem.size() - 4);
  }
  return parts;
}

// The first bytes of the text, at most `longest`, ending at a whole character.
std::string CutTo(const std::string& text, std::size_t longest) {
  std::size_t end = 0;
  while (end < text.size()) {
    const host::Utf8Char decoded = host::DecodeUtf8(std::string_view(text).substr(end));
    if (!decoded.valid || end + decoded.length > longest) break;
    end += decoded.length;
  }
  return text.substr(0, end);
}

std::string Joined(const Parts& parts, int number, std::size_t longest) {
  const std::string suffix = number > 1 ? " (" + std::to_string(number) + ")" : "";
  const std::string dotted = parts.extension.empty() ? "" : "." + parts.extension;
  const std::size_t room =
      longest > suffix.size() + dotted.size() + 1 ? longest - suffix.size() - dotted.size() : 1;
  std::string stem = CutTo(parts.stem, room);
  stem.erase(stem.find_last_not_of(". ") + 1);
  if (stem.empty()) stem = "_";
  return stem + suffix + dotted;
}

// The name whose parts are made, or the fallback's.
Parts NameParts(std::string_view original, std::string_view fallback) {
  std::string name = Trimmed(CleanComponent(original));
  if (name.empty()) name = Trimmed(CleanComponent(fallback));
  if (name.empty()) name = "attachment";
  return Split(name);
}

// Extensions a viewed type is known by besides the one ExtensionForType gives.
bool ExtensionFits(const std::string& extension, std::string_view viewedType) {
  static const std::pair<std::string_view, std::string_view> kMore[] = {
      {"text/plain", "text log patch diff md csv tsv"},
      {"text/html", "html"},
      {"image/jpeg", "jpeg jpe"},
      {"image/tiff", "tiff"},
      {"image/webp", "webp"},
      {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
      {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
      {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
      {"application/gzip", "tgz tar.gz"},
      {"application/x-bzip2", "bz2 tar.bz2"},
      {"application/x-xz", "xz tar.xz"},
      {"application/x-7z-compressed", "7z"},
      {"application/epub+zip", "epub"},
      {"video/mpeg", "mpeg"},
      {"audio/x-wav", "wav"},
  };
  const std::string lower = Lower(extension);
  if (lower.empty()) return false;
  if (lower == Lower(ExtensionForType(viewedType))) return true;
  for (const auto& [type, extensions] : kMore) {
    if (type != viewedType) continue;
    const std::string padded = " " + std::string(extensions) + " ";
    if (padded.find(" " + lower + " ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string CopyName(std::string_view original, std::string_view fallback, int number,
                     std::size_t longest) {
  return Joined(NameParts(original, fallback), number, longest);
}

std::string ViewerCopyName(std::string_view original, std::string_view fallback,
                           std::string_view viewedType, int number, std::size_t longest) {
  Parts parts = NameParts(original, fallback);
  for (std::string* part : {&parts.stem, &parts.extension})
    for (char& c : *part)
      if (std::string_view(";|&$`'\"\\<>*?[]{}()!#~:%^=,").find(c) != std::string_view::npos)
        c = '_';
  if (!ExtensionFits(parts.extension, viewedType)) {
    if (!parts.extension.empty()) parts.stem += "." + parts.extension;
    parts.extension = Lower(ExtensionForType(viewedType));
  }
  return Joined(parts, number, longest);
}

}  // namespace mailstore
