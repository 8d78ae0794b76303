/*
 * Picks the user's editor and builds the command that runs it through /bin/sh.
 */
#include "outside/common/editor_choice.h"

#include "host/environment.h"

namespace outside {

namespace {

bool Blank(const std::optional<std::string>& value) {
  return !value || value->find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

EditorEnvironment CurrentEditorEnvironment() {
  return {host::EnvironmentValue("VISUAL"), host::EnvironmentValue("EDITOR"),
          host::ProgramOnPath("nano"), host::ProgramOnPath("vi")};
}

// The variable's text is returned whole, arguments included, and the shell splits it later.
std::optional<std::string> ChooseEditor(const EditorEnvironment& environment) {
  if (!Blank(environment.visual)) return *environment.visual;
  if (!Blank(environment.editor)) return *environment.editor;
  if (environment.nanoInstalled) return "nano";
  if (environment.viInstalled) return "vi";
  return std::nullopt;
}

std::vector<std::string> EditorCommand(const std::string& editor, const std::string& file) {
  // The word "sh" fills $0, so the file becomes $1; the quotes around it keep a path with blanks
  // in one piece.
  return {"/bin/sh", "-c", editor + " \"$1\"", "sh", file};
}

}  // namespace outside
