#include "host/files/file_type.h"

#include <dlfcn.h>
#include <magic.h>

namespace host {

namespace {

constexpr const char* kUnknown = "application/octet-stream";

// libmagic, loaded at the first question: most runs of the programs never ask one, and a
// library linked in (with the compression libraries it brings) costs every start its pages.
struct MagicLibrary {
  magic_t (*open)(int) = nullptr;
  int (*load)(magic_t, const char*) = nullptr;
  const char* (*file)(magic_t, const char*) = nullptr;
  void (*close)(magic_t) = nullptr;
  magic_t cookie = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// One handle with its database, opened at the first use and kept for the process; no
// cookie when the library or its database cannot be had.
const MagicLibrary& Magic() {
  static const MagicLibrary magic = [] {
    MagicLibrary m;
    void* library = dlopen("libmagic.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return MagicLibrary{};
    if (!Find(library, "magic_open", m.open) || !Find(library, "magic_load", m.load) ||
        !Find(library, "magic_file", m.file) || !Find(library, "magic_close", m.close)) {
      dlclose(library);
      return MagicLibrary{};
    }
    m.cookie = m.open(MAGIC_MIME_TYPE | MAGIC_ERROR);
    if (m.cookie && m.load(m.cookie, nullptr) != 0) {
      m.close(m.cookie);
      m.cookie = nullptr;
    }
    return m;
  }();
  return magic;
}

}  // namespace

std::string ContentTypeOf(const std::string& hostPath) {
  const MagicLibrary& magic = Magic();
  if (!magic.cookie) return kUnknown;
  // Special files are told as such ("inode/fifo") without being opened.
  const char* type = magic.file(magic.cookie, hostPath.c_str());
  if (!type) return kUnknown;
  std::string text = type;
  if (text.find('/') == std::string::npos || text.starts_with("inode/") ||
      text == "application/x-empty")
    return kUnknown;
  return text;
}

}  // namespace host
