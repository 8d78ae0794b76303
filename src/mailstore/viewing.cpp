/*
 * Decides from a content type how an attachment may be shown. ViewingFor tries its rules in a
 * fixed order and the first that fits decides: programs, kinds passed on unchanged, pictures,
 * sound and film, then text and scripts, which become text/plain. A type that no rule knows gives
 * an empty type with `program` false, so a caller can tell an unknown file from a program. The
 * tables are matched whole and exactly, so types have to come in small letters without parameters.
 */
#include "mailstore/viewing.h"

namespace mailstore {

namespace {

// What the bytes of programs and libraries show themselves as.
constexpr std::string_view kPrograms[] = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-object",
    "application/x-mach-binary",
    "application/x-dosexec",
    "application/vnd.microsoft.portable-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/java-archive",
    "application/x-java-applet",
    "application/x-elc",
    "application/x-bytecode.python",
    "application/vnd.debian.binary-package",
    "application/x-rpm",
};

// Scripts: text to read.
constexpr std::string_view kScripts[] = {
    "application/x-sh",   "application/x-shellscript", "application/x-perl",
    "application/x-ruby", "application/javascript",    "application/x-bat",
    "application/json",   "application/xml",
};

// Kinds that a desktop shows without running anything of theirs.
constexpr std::string_view kShownAsTheyAre[] = {
    "text/plain",
    "text/html",
    "text/csv",
    "text/calendar",
    "message/rfc822",
    "application/pdf",
    "application/postscript",
    "application/rtf",
    "application/zip",
    "application/gzip",
    "application/x-tar",
    "application/x-bzip2",
    "application/x-xz",
    "application/x-7z-compressed",
    "application/msword",
    "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation",
    "application/vnd.oasis.opendocument.text",
    "application/vnd.oasis.opendocument.spreadsheet",
    "application/vnd.oasis.opendocument.presentation",
    "application/epub+zip",
};

// N is deduced from the table passed, so a table can grow without a count being kept by hand.
template <size_t N>
bool In(const std::string_view (&list)[N], std::string_view type) {
  for (std::string_view known : list)
    if (known == type) return true;
  return false;
}

}  // namespace

Viewing ViewingFor(std::string_view type) {
  if (In(kPrograms, type)) return {"", true};
  // This has to come before the rule for text: text/html, text/csv and text/calendar are listed
  // here and would otherwise be turned into text/plain.
  if (In(kShownAsTheyAre, type)) return {std::string(type), false};
  if (type.starts_with("image/") || type.starts_with("audio/") || type.starts_with("video/"))
    return {std::string(type), false};
  // Scripts and source text are text to read.
  if (type.starts_with("text/") || In(kScripts, type)) return {"text/plain", false};
  return {};
}

}  // namespace mailstore
