#include "boxer/messages/attachment_actions.h"

#include <optional>

#include "host/files/file_copy.h"
#include "host/files/file_type.h"
#include "host/files/view_copy.h"
#include "host/text/cp437.h"
#include "kit/errors.h"
#include "mailstore/copy_names.h"
#include "mailstore/viewing.h"

namespace boxer {

namespace {

std::string NameOf(const std::string& file) {
  return file.substr(file.find_last_of("\\/") + 1);
}

Outcome Failed(std::string sentence) {
  return {std::move(sentence), true};
}

struct Viewer {
  std::string path;
  bool mailcap = false;  // run-mailcap, which is told the type; else xdg-open
};

std::optional<Viewer> FindViewer(host::Programs& programs) {
  if (auto mailcap = programs.FindHostProgram("run-mailcap")) return Viewer{*mailcap, true};
  if (auto open = programs.FindHostProgram("xdg-open")) return Viewer{*open, false};
  return std::nullopt;
}

// The command that shows the copy: the type goes to run-mailcap, which picks the desktop's
// viewer for it; xdg-open picks by the copy's name, made from the same type. run-mailcap reads
// "type:file", and a second ":" in the file would be taken for an encoding, so such a copy goes
// to xdg-open when there is one.
std::vector<std::string> ViewerCommand(host::Programs& programs, const Viewer& viewer,
                                       const std::string& type, const std::string& copy) {
  if (viewer.mailcap && copy.find(':') != std::string::npos)
    if (auto open = programs.FindHostProgram("xdg-open")) return {*open, copy};
  if (viewer.mailcap) return {viewer.path, "--action=view", type + ":" + copy};
  return {viewer.path, copy};
}

// A text kept with its charset is read as text even where its bytes begin as a mail's header
// does (the text kept in UTF-8 begins with its "From:"): a pager shows either safely.
std::string TypeOfBytes(const std::string& kept, const mailstore::Attachment& attachment) {
  const std::string type = host::ContentTypeOf(kept);
  const bool recordedText = attachment.type.starts_with("text/") && !attachment.charset.empty();
  return type == "message/rfc822" && recordedText ? "text/plain" : type;
}

// Text goes to the viewer in the user's character set, converted from the one it was kept in;
// HTML says its own charset inside, so it goes as it is.
bool ConvertedForViewer(const mailstore::Attachment& attachment, const std::string& viewingType) {
  return !attachment.charset.empty() && viewingType.starts_with("text/") &&
         viewingType != "text/html";
}

}  // namespace

Outcome ViewAttachment(BoxerState& state, const mailstore::Attachment& attachment) {
  auto& host = state.host;
  const std::string kept =
      host.fs.HostPath(mailstore::AttachmentFilePath(state.record.dataPath, attachment));
  if (host::KindOfPath(kept) != host::PathKind::RegularFile)
    return Failed("The file of this attachment is missing: " + attachment.file + ".");
  const mailstore::Viewing viewing = mailstore::ViewingFor(TypeOfBytes(kept, attachment));
  if (viewing.program)
    return Failed("This attachment is a program, and programs are never run. F3 copies it.");
  if (viewing.type.empty())
    return Failed("There is no viewer for this kind of file. F3 copies it to a directory.");
  const std::optional<Viewer> viewer = FindViewer(host.programs);
  if (!viewer)
    return Failed(
        "No viewer was found: install run-mailcap (mailcap) or xdg-open (xdg-utils). F3 copies "
        "the file.");
  std::string copy;
  try {
    const host::CopyNamer name = [&](int number, std::size_t longest) {
      return mailstore::ViewerCopyName(attachment.name, "attachment", viewing.type, number,
                                       longest);
    };
    copy = ConvertedForViewer(attachment, viewing.type)
               ? host::MakeViewCopy(host.settings.viewDirectory, kept, name, attachment.charset,
                                    host.settings.userCharset)
               : host::MakeViewCopy(host.settings.viewDirectory, kept, name);
  } catch (const host::DosError& e) {
    return Failed("No copy could be made for the viewer: " + kit::FailureWords(e.code) + ".");
  }
  const std::vector<std::string> command =
      ViewerCommand(host.programs, *viewer, viewing.type, copy);
  host.fs.CloseAll();
  int status = 0;
  try {
    status = host.programs.ShellCommand(command);
  } catch (const host::DosError&) {
    return Failed("The viewer " + command.front() + " could not be started.");
  }
  if (status != 0)
    return Failed("The viewer ended with status " + std::to_string(status) + " (" + viewing.type +
                  ").");
  return {"Shown as " + viewing.type + ".", false};
}

Outcome CopyAttachment(BoxerState& state, const mailstore::Attachment& attachment,
                       const std::string& directory) {
  auto& fs = state.host.fs;
  const std::string kept =
      fs.HostPath(mailstore::AttachmentFilePath(state.record.dataPath, attachment));
  std::string target;
  try {
    target = host::UserHostPath(fs, directory);
  } catch (const host::DosError&) {
    return Failed("There is no directory " + directory + ".");
  }
  switch (host::KindOfPath(target)) {
    case host::PathKind::Directory:
      break;
    case host::PathKind::Missing:
      return Failed("There is no directory " + directory + ".");
    default:
      return Failed(directory + " is not a directory.");
  }
  if (host::KindOfPath(kept) != host::PathKind::RegularFile)
    return Failed("The file of this attachment is missing: " + attachment.file + ".");
  try {
    const std::string to =
        host::CopyUnderFreeName(kept, target, [&](int number, std::size_t longest) {
          return mailstore::CopyName(attachment.name, NameOf(attachment.file), number, longest);
        });
    return {"Copied to " + host::Utf8ToCp437(to) + ".", false};
  } catch (const host::DosError& e) {
    if (e.code == host::dos::kFileExists)
      return Failed("It could not be copied into " + directory + ": every name is taken.");
    return Failed("It could not be copied into " + directory + ": " + kit::FailureWords(e.code) +
                  "; nothing was left there.");
  }
}

}  // namespace boxer
