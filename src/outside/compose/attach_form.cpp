/*
 * Runs the screen on which the user types file paths, one at a time, and copies each named file
 * into a folder belonging to the message. The caller's Attached is the state shared by the whole
 * step: its list holds what was copied and its folder name says where. AttachFilesForm loops over
 * the one input field and hands a typed path to Attach, which checks it, copies the file and
 * returns a sentence with a failure flag. DrawList then shows the list again from Attached, and
 * Say puts the sentence on the message rows. DropAttached undoes everything for a message that is
 * given up.
 */
#include "outside/compose/attach_form.h"

#include <algorithm>

#include "host/files/file_copy.h"
#include "host/files/view_copy.h"
#include "host/text/cp437.h"
#include "kit/errors.h"
#include "kit/fields.h"
#include "kit/form_frame.h"
#include "kit/keys.h"
#include "kit/program.h"
#include "kit/screen.h"
#include "mailstore/attachment_files.h"

namespace compose {

namespace {

constexpr int kFieldRow = 5;
constexpr int kFieldCol = 10;
constexpr int kFieldLength = 68;
constexpr int kFirstListRow = 7;
constexpr int kMessageRow = 22;

// The part after the last slash or backslash, so both host and DOS paths work: "C:\A\B.TXT" gives
// "B.TXT". With no separator, npos + 1 wraps to 0 and the whole text is returned.
std::string NameOf(const std::string& file) {
  return file.substr(file.find_last_of("\\/") + 1);
}

// Left-aligned in the width, cut when longer.
std::string Fitted(const std::string& text, size_t width) {
  // The cut comes first, so out is never longer than the width and the unsigned subtraction below
  // cannot wrap.
  std::string out = text.substr(0, width);
  return out + std::string(width - out.size(), ' ');
}

// Right-aligned in the width; kept whole when longer.
std::string RightAligned(const std::string& text, size_t width) {
  // The min keeps the unsigned subtraction at zero or above when the text is wider than the
  // column; "7" in width 2 becomes " 7".
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

void DrawList(host::Host& host, const std::string& dataPath, const Attached& attached) {
  // Goes through every possible row, not just the used ones, so that a removed file's row is
  // overwritten with blanks. Twelve rows from row 7 end at row 18, above the message rows.
  for (size_t i = 0; i < kMostAttachments; ++i) {
    std::string row(76, ' ');
    if (i < attached.files.size()) {
      const mailstore::Attachment& a = attached.files[i];
      std::string size;
      try {
        // Lengths are read from the copies on disk at each drawing; a copy that has vanished is
        // listed as "missing" and does not stop the form.
        size = std::to_string(host.fs.FileLength(mailstore::AttachmentFilePath(dataPath, a)));
      } catch (const host::DosError&) {
        size = "missing";
      }
      // The columns before the name take 2+2+13+10+2+24+1 = 54 characters, which leaves 22 of the
      // 76 for it. The name is converted to CP437 before the outer cut, so the cut falls between
      // single-byte characters and cannot split a UTF-8 sequence.
      row = Fitted(RightAligned(std::to_string(i + 1), 2) + "  " + Fitted(NameOf(a.file), 13) +
                       RightAligned(size, 10) + "  " + Fitted(a.type, 24) + " " +
                       host::Utf8ToCp437(a.name),
                   76);
    }
    kit::PrintAt(host, kFirstListRow + static_cast<int>(i), 3, row, kit::BrightWhite, kit::Black);
  }
}

void DrawForm(host::Host& host, const std::string& dataPath, const Attached& attached) {
  kit::DrawFormFrame(
      host, "COMPOSE A WIREPOST MESSAGE", "ATTACH FILES", 21,
      kit::KeyLine("[F2] BACK TO THE ENVELOPE   [F3] REMOVE THE LAST FILE", "[F10] BACK"));
  kit::PrintAt(host, 4, 3, "Type the path of a file and press ENTER (/home/..., ~/... or C:\\...)",
               kit::LightCyan, kit::Black);
  kit::PrintAt(host, kFieldRow, 3, "File:", kit::BrightWhite, kit::Black);
  // Painted one cell wider than the longest text, as it is again after a successful attach; the
  // two calls must agree.
  kit::PaintField(host, kFieldRow, kFieldCol, kFieldLength + 1);
  DrawList(host, dataPath, attached);
  host.display.SetColour(kit::Black, kit::White);
}

void Say(host::Host& host, const std::string& sentence, bool problem) {
  // Both message rows are blanked first, so a short sentence leaves nothing of a longer one
  // behind. Two rows of 80 hold the 160 characters to which the sentence is cut.
  kit::BlankScreenRect(host, kMessageRow, 1, kMessageRow + 1, 80);
  kit::WriteTextAt(host, sentence.substr(0, 160), kMessageRow, 1,
                   kit::Attribute{problem ? kit::Yellow : kit::LightCyan});
  if (problem) host.Beep();
  host.display.SetColour(kit::Black, kit::White);
}

// A copy that cannot be measured counts as 0 bytes, so it takes up none of the message's size
// allowance.
long long SizeOf(host::Host& host, const std::string& dataPath, const mailstore::Attachment& a) {
  try {
    return host.fs.FileLength(mailstore::AttachmentFilePath(dataPath, a));
  } catch (const host::DosError&) {
    return 0;
  }
}

// A message none of whose files was taken keeps no folder: the next file makes one again.
void ForgetEmptyFolder(host::Host& host, const std::string& dataPath, Attached& attached) {
  // Files attached earlier still live in the folder, so it is given up only when the list is
  // empty.
  if (!attached.files.empty()) return;
  mailstore::RemoveEmptyPartsFolder(host.fs, dataPath, attached.folder);
  attached.folder.clear();
}

// Checks and copies the file named; the sentence that says how it went, and whether it failed.
std::pair<std::string, bool> Attach(host::Host& host, const std::string& dataPath,
                                    Attached& attached, const std::string& typed) {
  // The cheap checks come before the copy, and each returns its own sentence, so a refused name
  // has touched neither the list nor the disk.
  if (attached.files.size() >= kMostAttachments)
    return {"A message takes at most " + std::to_string(kMostAttachments) + " files.", true};
  std::string source;
  try {
    source = host::UserHostPath(host.fs, typed);
  } catch (const host::DosError& e) {
    return {typed + " cannot be reached: " + kit::FailureWords(e.code) + ".", true};
  }
  switch (host::KindOfPath(source)) {
    case host::PathKind::Missing:
      return {"There is no file " + typed + ".", true};
    case host::PathKind::Directory:
      return {typed + " is a directory: name a file in it.", true};
    case host::PathKind::SystemFile:
      return {typed + " is a file of the system (/proc, /sys, /dev), not one to send.", true};
    case host::PathKind::Other:
      return {typed + " is not a plain file.", true};
    case host::PathKind::RegularFile:
      break;
  }
  long long used = 0;
  // Summed afresh from the disk for each new file, because the size limit applies to the message
  // as a whole and not to the single file.
  for (const auto& a : attached.files) used += SizeOf(host, dataPath, a);
  Say(host, "Copying " + typed + "... F10 stops.", false);
  // The copy asks now and then whether to go on: F10 stops it, other keys are not taken.
  const host::CopyBounds bounds{.most = std::max(0LL, mailstore::kLargestAttachments - used),
                                .keepGoing = [&host] {
                                  // Empties the keyboard queue at each call, so an F10 typed
                                  // behind other keys is still found; the other keys are dropped
                                  // with a beep.
                                  for (std::string key = host.keyboard.PollKey(); !key.empty();
                                       key = host.keyboard.PollKey()) {
                                    if (kit::IsFunctionKey(key, 10)) return false;
                                    host.Beep();
                                  }
                                  return true;
                                }};
  mailstore::AddedFile added;
  try {
    if (!attached.folder.empty() &&
        !host.fs.IsDirectory(mailstore::PartsPath(dataPath) + "\\" + attached.folder))
      attached.folder.clear();  // gone meanwhile: the next file gets a folder of its own
    // The folder is made only now, after the path has passed its checks, and its name goes into
    // attached, so later files join the same folder.
    if (attached.folder.empty()) attached.folder = mailstore::NewPartsFolder(host.fs, dataPath);
    added = mailstore::AddAttachmentFile(host.fs, dataPath, attached.folder, source, NameOf(source),
                                         bounds);
  } catch (const host::DosError& e) {
    // If this was to be the first file, the folder made just above is empty and is removed again;
    // with earlier files present this does nothing.
    ForgetEmptyFolder(host, dataPath, attached);
    if (e.code == host::dos::kPermissionDenied || e.code == host::dos::kPathFileAccess)
      return {typed + " cannot be read: permission denied.", true};
    return {typed + " could not be attached: " + kit::FailureWords(e.code) + ".", true};
  }
  // A copy that ended early comes back without an attachment rather than as an exception: either
  // F10 stopped it or it ran over the bound.
  if (!added.attachment) {
    ForgetEmptyFolder(host, dataPath, attached);
    if (added.end == host::CopyEnd::Stopped) return {"Stopped: nothing was attached.", true};
    return {"Too large: one message's files may hold " +
                std::to_string(mailstore::kLargestAttachments / (1024 * 1024)) +
                " MB in all. Nothing was added.",
            true};
  }
  // The list grows only here, after a complete copy, so no failure above can leave an entry
  // without its file.
  attached.files.push_back(*added.attachment);
  return {"Attached " + NameOf(added.attachment->file) + " (" + added.attachment->type + ").",
          false};
}

}  // namespace

void AttachFilesForm(host::Host& host, const std::string& dataPath, Attached& attached) {
  DrawForm(host, dataPath, attached);
  std::string text;
  for (;;) {
    const kit::FieldExit exit = kit::EditField(host, kit::Program::Wirepost, kFieldRow, kFieldCol,
                                               kFieldLength, false, text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Both keys just leave the step; the files stay in attached, and the caller decides what
    // becomes of them.
    if (exit == kit::FieldExit::F2 || exit == kit::FieldExit::F10) return;
    if (exit == kit::FieldExit::F3) {
      if (attached.files.empty()) {
        host.Beep();
        continue;
      }
      // Copied by value, because pop_back destroys the element and its name is still needed for
      // the deletion and the message.
      const mailstore::Attachment last = attached.files.back();
      attached.files.pop_back();
      mailstore::DeleteAttachmentFiles(host.fs, dataPath, {last});
      if (attached.files.empty()) attached.folder.clear();  // the folder went with it
      DrawList(host, dataPath, attached);
      Say(host, "Removed " + NameOf(last.file) + ".", false);
      continue;
    }
    if (exit != kit::FieldExit::Next) {  // Tab, Up, F1
      host.Beep();
      continue;
    }
    if (text.empty()) {
      host.Beep();
      continue;
    }
    const auto [sentence, failed] = Attach(host, dataPath, attached, text);
    // After a failure the typed path stays in the field, so the user can correct it instead of
    // typing it again.
    if (!failed) {
      text.clear();
      kit::PaintField(host, kFieldRow, kFieldCol, kFieldLength + 1);
      DrawList(host, dataPath, attached);
    }
    // Comes after the redraw and replaces the "Copying" line that Attach put up.
    Say(host, sentence, failed);
  }
}

void DropAttached(host::Host& host, const std::string& dataPath, Attached& attached) {
  // The copies go before the folder, which can be removed only once it is empty. Resetting
  // attached afterwards keeps it from naming files that are gone.
  mailstore::DeleteAttachmentFiles(host.fs, dataPath, attached.files);
  mailstore::RemoveEmptyPartsFolder(host.fs, dataPath, attached.folder);
  attached = Attached{};
}

}  // namespace compose
