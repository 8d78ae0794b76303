// Where the boxes and their messages lie: a box is the directory DataPath + "\" + NAME + ".BOX",
// and a message one file inside it.
#pragma once

#include <string>
#include <string_view>

namespace mailstore {

// A box directory is a name with this extension.
inline constexpr std::string_view kBoxExtension = ".BOX";
inline constexpr std::string_view kInBox = "IN.BOX";
inline constexpr std::string_view kOutBox = "OUT.BOX";
inline constexpr std::string_view kSentBox = "SENT.BOX";

// The box directory of a name: "WORK" gives "WORK.BOX".
std::string BoxDirectory(std::string_view name);
// dataPath + "\" + box: "C:\MAIL" and "IN.BOX" give "C:\MAIL\IN.BOX".
std::string BoxPath(std::string_view dataPath, std::string_view box);
// dataPath + "\" + box + "\" + name.
std::string MessagePath(std::string_view dataPath, std::string_view box, std::string_view name);
// The search pattern of every box under dataPath: dataPath + "\*.BOX".
std::string BoxesPattern(std::string_view dataPath);
// The search pattern of every file of a box: boxPath + "\*.*".
std::string FilesPattern(std::string_view boxPath);

// IN.BOX, OUT.BOX and SENT.BOX, in any case: purging one of them empties it but keeps it.
bool IsFixedBox(std::string_view box);
// OUT.BOX and SENT.BOX, spelled so: their lists name whom a message is to, the others whom it
// is from.
bool ListsRecipients(std::string_view box);

}  // namespace mailstore
