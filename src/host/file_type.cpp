#include "host/file_type.h"

#include <magic.h>

namespace host {

namespace {

constexpr const char* kUnknown = "application/octet-stream";

// One libmagic handle with its database, opened at the first use and kept for the process.
magic_t Magic() {
  static magic_t cookie = [] {
    magic_t opened = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
    if (opened && magic_load(opened, nullptr) != 0) {
      magic_close(opened);
      opened = nullptr;
    }
    return opened;
  }();
  return cookie;
}

}  // namespace

std::string ContentTypeOf(const std::string& hostPath) {
  magic_t cookie = Magic();
  if (!cookie) return kUnknown;
  // Special files are told as such ("inode/fifo") without being opened.
  const char* type = magic_file(cookie, hostPath.c_str());
  if (!type) return kUnknown;
  std::string text = type;
  if (text.find('/') == std::string::npos || text.starts_with("inode/") ||
      text == "application/x-empty")
    return kUnknown;
  return text;
}

}  // namespace host
