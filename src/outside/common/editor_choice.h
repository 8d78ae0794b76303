// Which editor is the user's, the command that runs it on a file, and the character set the
// user's editor reads and writes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

// What the choice looks at: $VISUAL, $EDITOR, the editors installed, and the user's charset.
struct EditorEnvironment {
  std::optional<std::string> visual;
  std::optional<std::string> editor;
  // Whether a program of that name is on PATH; with none set, no fallback editor is.
  std::function<bool(std::string_view)> installed;
  std::string charset = "UTF-8";
};

EditorEnvironment CurrentEditorEnvironment();

// The editors to try, in order, as a Debian system offers them: $VISUAL, then $EDITOR (a
// blank value counts as unset), then those of sensible-editor, editor, nano and vi that are
// installed; each text once. A text may hold arguments ("emacs -nw", "code --wait").
std::vector<std::string> EditorCandidates(const EditorEnvironment& environment);

// The editor run the way git runs it: the editor text is shell text of the user's own, and the
// file goes to it as a separate argument ("$1"), so a file name never becomes shell syntax.
std::vector<std::string> EditorCommand(const std::string& editor, const std::string& file);

}  // namespace outside
