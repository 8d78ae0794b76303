/*
 * Runs an editor on a scratch copy of a file and writes the result back only after the editor
 * ended with status 0. EditWithUserEditor turns the file's CP437 text into the user's character
 * set, tries the candidates in order, and takes the saved text back through the opposite
 * conversion and WithCrLfLineEnds. What happened is told by an EditOutcome: Failed builds those
 * with a problem text, worded by the small helpers, and the counts in a saved one feed
 * ReplacedCharactersNotice.
 */
#include "outside/common/edit_file.h"

#include "host/files/host_files.h"
#include "host/text/user_charset.h"
#include "kit/errors.h"

namespace outside {

namespace {

EditOutcome Failed(std::vector<std::string> problem, bool noEditor = false) {
  EditOutcome outcome{EditStatus::Failed, std::move(problem)};
  outcome.noEditor = noEditor;
  return outcome;
}

bool NotStarted(int status) {
  return status == 127 || status == 126;  // the shell found no such program, or could not run it
}

std::string EditorEnding(const std::string& editor, int status) {
  const std::string quoted = "\"" + editor + "\"";
  if (status == 127) return "The editor " + quoted + " was not found.";
  if (status == 126) return "The editor " + quoted + " could not be run.";
  // The shell reports death by signal n as 128 + n, so 137 is shown as signal 9.
  if (status > 128)
    return "The editor " + quoted + " was stopped by signal " + std::to_string(status - 128) + ".";
  return "The editor " + quoted + " ended with status " + std::to_string(status) + ".";
}

std::string ReasonOf(const host::DosError& error) {
  auto name = kit::ErrorMessage(kit::Program::Wirepost, error.code);
  std::string reason = name ? *name : "ERROR " + std::to_string(error.code);
  if (*error.what()) reason += " (" + std::string(error.what()) + ")";
  return reason;
}

// Three names come out as "a", "b" and "c"; two are joined by " and " alone.
std::string Quoted(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
  return text;
}

std::string Characters(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " character" : " characters");
}

}  // namespace

// A CR before the LF is dropped first, so CR LF does not grow to CR CR LF; "a\nb" becomes
// "a\r\nb\r\n", and empty text stays empty.
std::string WithCrLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.append(line);
    out += "\r\n";
  }
  return out;
}

EditOutcome EditWithUserEditor(host::Host& host, const std::string& hostFile,
                               const std::string& shownName, const EditorEnvironment& environment) {
  const std::string unchanged = "Nothing was saved: " + shownName + " is as it was.";
  const std::vector<std::string> editors = EditorCandidates(environment);
  const std::string setOne = "Set VISUAL or EDITOR to the editor you use, for example EDITOR=nano.";
  if (editors.empty())
    return Failed({"No editor was found to write with.", setOne, unchanged}, true);
  try {
    host::ScratchDirectory scratch;
    const std::string copy = scratch.Path() + "/" + host::BaseName(hostFile);
    const bool existed = host::HostFileExists(hostFile);
    host::CharsetText handed;
    // For a file that does not exist yet no copy is made, so `handed` stays empty and the editor
    // gets a name it has to create itself.
    if (existed) handed = host::Cp437ToCharset(host::ReadFileBytes(hostFile), environment.charset);
    if (existed) host::WriteNewFileBytes(copy, handed.text);
    host.fs.CloseAll();
    std::vector<std::string> missing;
    int status = 127, firstStatus = 0;
    for (const std::string& editor : editors) {
      try {
        status = host.programs.ShellCommand(EditorCommand(editor, copy));
      } catch (const host::DosError& error) {
        return Failed({"The editor could not be started: " + ReasonOf(error), unchanged});
      }
      if (!NotStarted(status)) {
        // A status such as 1 means that the editor did run, so its failure ends the attempt and
        // the next candidate is not tried.
        if (status != 0) return Failed({EditorEnding(editor, status), unchanged});
        break;
      }
      // The first status is enough, as EditorEnding words it only when a single editor was tried
      // and missing.
      if (missing.empty()) firstStatus = status;
      missing.push_back(editor);
    }
    if (NotStarted(status))
      return Failed(
          {missing.size() == 1 ? EditorEnding(missing[0], firstStatus)
                               : "None of the editors " + Quoted(missing) + " could be started.",
           setOne, unchanged},
          true);
    // An editor can end well without having saved a new file; then there is nothing to read back.
    if (!host::HostFileExists(copy)) return {EditStatus::Unchanged, {}};
    const std::string saved = host::ReadFileBytes(copy);
    // Compared with the text handed over, not with the file: a "?" put in by the conversion is
    // then no change, and the file keeps its own characters when nothing was edited.
    if (existed && saved == handed.text) return {EditStatus::Unchanged, {}};
    host::CharsetText back = host::CharsetToCp437(saved, environment.charset);
    host.fs.WriteFileAtomically(hostFile, WithCrLfLineEnds(back.text),
                                host::FileModeOr(hostFile, 0600));
    EditOutcome outcome{EditStatus::Saved, {}};
    outcome.replacedTyped = back.replaced;
    outcome.replacedShown = handed.replaced;
    return outcome;
  } catch (const host::DosError& error) {
    return Failed({"What the editor wrote could not be saved: " + ReasonOf(error), unchanged});
  }
}

std::vector<std::string> ReplacedCharactersNotice(const EditOutcome& outcome,
                                                  const EditorEnvironment& environment) {
  std::vector<std::string> lines;
  const std::size_t typed = outcome.replacedTyped, shown = outcome.replacedShown;
  if (typed > 0)
    lines.push_back(Characters(typed) + " you typed " + (typed == 1 ? "is" : "are") +
                    " not in the PC character set of the mail: " +
                    (typed == 1 ? "it was" : "each was") + " saved as one \"?\".");
  if (shown > 0)
    lines.push_back(Characters(shown) + " of the file " + (shown == 1 ? "is" : "are") +
                    " not in your character set (" + environment.charset + "): " +
                    (shown == 1 ? "it was" : "each was") + " given to the editor as \"?\".");
  return lines;
}

}  // namespace outside
