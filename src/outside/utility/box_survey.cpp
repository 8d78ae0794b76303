/*
 * Lists the boxes and adds up their files, and finds the out-box files of length zero; both work
 * from finished directory listings, and errors of the disk go to the caller.
 */
#include "outside/utility/box_survey.h"

#include "mailstore/box_listing.h"
#include "mailstore/boxes.h"
#include "mailstore/out_names.h"

namespace utility {

std::vector<BoxSummary> SurveyBoxes(host::Host& host, const std::string& dataPath) {
  std::vector<BoxSummary> boxes;
  // Every box is listed before any is searched: a search started inside another would end
  // the outer one.
  for (const std::string& name : mailstore::ListBoxes(host.fs, dataPath))
    boxes.push_back({name, 0, 0});
  for (BoxSummary& box : boxes) {
    for (const mailstore::BoxFile& file :
         mailstore::ListBoxFiles(host.fs, mailstore::BoxPath(dataPath, box.name))) {
      ++box.messages;
      box.bytes += file.size;
    }
  }
  return boxes;
}

std::vector<std::string> EmptyOutBoxFiles(host::Host& host, const std::string& dataPath) {
  std::vector<std::string> names;
  const std::string pattern = mailstore::BoxPath(dataPath, mailstore::kOutBox) + "\\OUT.*";
  mailstore::DirListing listing = mailstore::ListDirectory(host.fs, pattern);
  mailstore::RequireWhole(listing, pattern);
  // The pattern OUT.* also matches names that are not numbered replies, so the name is tested as
  // well as the size before a file may be offered for removal.
  for (const mailstore::BoxFile& file : mailstore::FilesOf(listing))
    if (file.size == 0 && mailstore::IsOutBoxName(file.name)) names.push_back(file.name);
  return names;
}

}  // namespace utility
