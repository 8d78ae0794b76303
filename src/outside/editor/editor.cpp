/*
 * Runs the user's own editor on a message or a document, then chains to the program that comes
 * next. RunEditor first makes sure of a record with a data path, then chooses by its callerMode:
 * EditMessage with BOXER after it for COMPOSE, EditDocument with WIREPOST otherwise. Both come
 * together in Edit, which reports the outcome as a notice, so the chain follows whether or not the
 * edit worked.
 */
#include "outside/editor/editor.h"

#include "host/files/host_files.h"
#include "kit/program.h"
#include "outside/common/chain_on.h"
#include "outside/common/edit_file.h"
#include "outside/common/handoff_check.h"
#include "outside/common/notice.h"
#include "outside/editor/document_name.h"

namespace editor {

namespace {

constexpr const char* kTitle = "WORD PROCESSOR";

void Edit(host::Host& host, const std::string& hostFile, const std::string& shownName,
          const outside::EditorEnvironment& editors) {
  auto outcome = outside::EditWithUserEditor(host, hostFile, shownName, editors);
  if (outcome.status == outside::EditStatus::Failed) {
    outside::ShowNotice(host, kTitle, outcome.problem);
    return;
  }
  // The text is empty when there is nothing to tell, and then no notice is shown.
  auto replaced = outside::ReplacedCharactersNotice(outcome, editors);
  if (!replaced.empty()) outside::ShowNotice(host, kTitle, replaced);
}

// The filing program's message: the file it named, which must be there (nothing is made up).
void EditMessage(host::Host& host, const EditorStart& start, const kit::HandoffRecord& record) {
  // The file named in the start data comes first; the record's path is turned into a host path
  // only when that is missing or empty.
  std::string hostFile = start.messageFile.value_or("");
  if (hostFile.empty() && !record.messagePath.empty())
    hostFile = host.fs.HostPath(record.messagePath);
  const std::string shown = record.messagePath.empty() ? hostFile : record.messagePath;
  if (hostFile.empty() || !host::HostFileExists(hostFile)) {
    outside::ShowNotice(host, kTitle,
                        {"The message to edit is not there:",
                         shown.empty() ? "(the filing program named no file)" : shown,
                         "Back to the filing program."});
    return;
  }
  Edit(host, hostFile, shown, start.editors);
}

void EditDocument(host::Host& host, const EditorStart& start, const kit::HandoffRecord& record) {
  auto name = AskDocumentName(host, record.dataPath);
  if (!name) return;
  // Unlike a message, the document is not required to exist, so a new name goes on to the editor.
  const std::string path = record.dataPath + "\\" + *name;
  Edit(host, host.fs.HostPath(path), path, start.editors);
}

}  // namespace

void RunEditor(host::Host& host, const EditorStart& start) {
  const kit::HandoffRecord record = outside::RequireDataPath(host, start.record);
  // This branch relies on ChainOn not returning; otherwise the document screen would follow the
  // message.
  if (record.callerMode == "COMPOSE") {
    EditMessage(host, start, record);
    outside::ChainOn(host, kTitle, record, "BOXER");
  }
  EditDocument(host, start, record);
  outside::ChainOn(host, kTitle, record, "WIREPOST");
}

}  // namespace editor
