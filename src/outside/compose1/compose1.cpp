#include "outside/compose1/compose1.h"

#include "outside/common/compose_work.h"
#include "outside/common/edit_file.h"
#include "outside/common/handoff_check.h"
#include "outside/common/kept_envelope.h"
#include "outside/common/notice.h"

namespace compose1 {

namespace {

constexpr const char* kTitle = "COMPOSE A WIREPOST MESSAGE";

// Whether the file holds anything but blank lines.
bool HasText(host::Host& host, const std::string& path) {
  if (!host.fs.Exists(path)) return false;
  auto file = host.fs.Open(path, host::OpenMode::Input);
  std::string line;
  bool text = false;
  while (!text && file->ReadLine(line)) text = line.find_first_not_of(" \t") != std::string::npos;
  file->Close();
  return text;
}

void Remove(host::Host& host, const std::string& path) {
  try {
    if (host.fs.Exists(path)) host.fs.Kill(path);
  } catch (const host::DosError&) {
    // COMPOSE removes the work files again when it finds no text.
  }
}

// With no editor to be had, the envelope the user typed stays for the next COMPOSE; an editor
// that ran and failed abandons the message, as the user's leaving it would.
std::string KeptOrAbandoned(host::Host& host, const std::string& dataDir,
                            const outside::EditOutcome& outcome) {
  if (outcome.noEditor) {
    try {
      const std::string kept = outside::KeepEnvelope(host, dataDir);
      return "Nothing is filed. The envelope you typed is kept in " + kept +
             ": the next COMPOSE (F4 of the main menu) starts from it.";
    } catch (const host::DosError&) {
      // Not kept: the message is abandoned as below.
    }
  }
  return "The message is abandoned; nothing is filed.";
}

}  // namespace

int RunCompose1(host::Host& host, const std::vector<std::string>& arguments,
                const outside::EditorEnvironment& editors) {
  if (arguments.size() != 2 || arguments[1].empty() || arguments[1].back() != '\\')
    outside::RefuseStart(host);
  const std::string& dataDir = arguments[1];
  if (!host.fs.Exists(outside::WorkFilePath(dataDir, outside::kEnvelopeWorkFile)))
    outside::RefuseStart(host);

  const std::string textPath = outside::WorkFilePath(dataDir, outside::kTextWorkFile);
  auto outcome =
      outside::EditWithUserEditor(host, host.fs.HostPath(textPath), "the message text", editors);
  if (outcome.status == outside::EditStatus::Failed) {
    Remove(host, textPath);
    outcome.problem.push_back(KeptOrAbandoned(host, dataDir, outcome));
    outside::ShowNotice(host, kTitle, outcome.problem);
    return 1;
  }
  auto replaced = outside::ReplacedCharactersNotice(outcome, editors);
  if (!replaced.empty()) outside::ShowNotice(host, kTitle, replaced);
  try {
    if (HasText(host, textPath)) return 0;
  } catch (const host::DosError&) {
  }
  Remove(host, textPath);
  return 0;
}

}  // namespace compose1
