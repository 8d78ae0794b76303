/*
 * Builds box and message paths and search patterns by joining text, without looking at the disk,
 * and sorts box names into kinds.
 */
#include "mailstore/boxes.h"

#include "host/files/dos_names.h"

namespace mailstore {

std::string BoxDirectory(std::string_view name) {
  return std::string(name) + std::string(kBoxExtension);
}

std::string BoxPath(std::string_view dataPath, std::string_view box) {
  // The backslash is added unconditionally, so dataPath must come without one at its end.
  std::string path(dataPath);
  path += '\\';
  path += box;
  return path;
}

std::string MessagePath(std::string_view dataPath, std::string_view box, std::string_view name) {
  std::string path = BoxPath(dataPath, box);
  path += '\\';
  path += name;
  return path;
}

std::string BoxesPattern(std::string_view dataPath) {
  return std::string(dataPath) + "\\*" + std::string(kBoxExtension);
}

std::string FilesPattern(std::string_view boxPath) {
  return std::string(boxPath) + "\\*.*";
}

bool IsFixedBox(std::string_view box) {
  return host::EqualsIgnoringCase(box, kInBox) || host::EqualsIgnoringCase(box, kOutBox) ||
         host::EqualsIgnoringCase(box, kSentBox);
}

bool ListsRecipients(std::string_view box) {
  // The comparison is exact, unlike in IsFixedBox: "out.box" is a fixed box but gives false here.
  return box == kOutBox || box == kSentBox;
}

}  // namespace mailstore
