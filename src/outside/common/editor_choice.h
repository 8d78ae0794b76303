// Which editor is the user's, and the command that runs it on a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace outside {

// What the choice looks at: $VISUAL, $EDITOR and the fallback editors installed.
struct EditorEnvironment {
  std::optional<std::string> visual;
  std::optional<std::string> editor;
  bool nanoInstalled = false;
  bool viInstalled = false;
};

EditorEnvironment CurrentEditorEnvironment();

// $VISUAL, then $EDITOR (a blank value counts as unset), then nano, then vi; nothing when no
// editor is to be had. The text may hold arguments ("emacs -nw", "code --wait").
std::optional<std::string> ChooseEditor(const EditorEnvironment& environment);

// The editor run the way git runs it: the editor text is shell text of the user's own, and the
// file goes to it as a separate argument ("$1"), so a file name never becomes shell syntax.
std::vector<std::string> EditorCommand(const std::string& editor, const std::string& file);

}  // namespace outside
