/*
 * Gathers the user's editor settings, turns them into an ordered list of candidates and wraps one
 * candidate at a time in a shell command.
 */
#include "outside/common/editor_choice.h"

#include <algorithm>

#include "host/process/environment.h"
#include "host/text/user_charset.h"

namespace outside {

namespace {

bool Blank(const std::optional<std::string>& value) {
  return !value || value->find_first_not_of(" \t") == std::string::npos;
}

constexpr const char* kFallbacks[] = {"sensible-editor", "editor", "nano", "vi"};

}  // namespace

EditorEnvironment CurrentEditorEnvironment() {
  return {host::EnvironmentValue("VISUAL"), host::EnvironmentValue("EDITOR"), host::ProgramOnPath,
          host::UserCharset()};
}

std::vector<std::string> EditorCandidates(const EditorEnvironment& environment) {
  std::vector<std::string> candidates;
  auto add = [&](const std::string& editor) {
    // Whole texts are compared, so "nano" from EDITOR hides the fallback "nano", while "nano -w"
    // leaves both in the list.
    if (std::find(candidates.begin(), candidates.end(), editor) == candidates.end())
      candidates.push_back(editor);
  };
  if (!Blank(environment.visual)) add(*environment.visual);
  if (!Blank(environment.editor)) add(*environment.editor);
  for (const char* fallback : kFallbacks)
    if (environment.installed && environment.installed(fallback)) add(fallback);
  return candidates;
}

std::vector<std::string> EditorCommand(const std::string& editor, const std::string& file) {
  // The shell takes the word after the script as $0, so "sh" fills that place and the file becomes
  // $1.
  return {"/bin/sh", "-c", editor + " \"$1\"", "sh", file};
}

}  // namespace outside
