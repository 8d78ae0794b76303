// F3 of the disk utilities: the empty out-box files that abandoned replies leave, removed
// after the user agrees.
#include "kit/errors.h"
#include "kit/screen.h"
#include "outside/common/notice.h"
#include "outside/utility/box_survey.h"
#include "outside/utility/list_text.h"
#include "outside/utility/utility.h"

namespace utility {

namespace {

constexpr const char* kTitle = "EMPTY OUT-BOX FILES";

// The separator goes before each name but the first, giving "OUT.001, OUT.002" with nothing
// trailing.
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

// Searches, asks, then removes: the names shown are the very list that the removal goes through. A
// failed search or an empty result ends in a notice before the question is put.
void RemoveEmptyOutBoxFiles(host::Host& host, const std::string& dataPath) {
  std::vector<std::string> names;
  try {
    names = EmptyOutBoxFiles(host, dataPath);
  } catch (const host::DosError& error) {
    outside::ShowNotice(host, kTitle,
                        {"The out box cannot be searched: " + std::string(error.what())});
    return;
  }
  if (names.empty()) {
    outside::ShowNotice(host, kTitle,
                        {"There are no empty out-box files in " + dataPath + "\\OUT.BOX."});
    return;
  }
  auto& d = host.display;
  d.SetColour(kit::BrightWhite, kit::Black);
  d.Clear();
  // The 15 characters before the path, 63 of path and the colon fill 79 columns.
  kit::PrintAt(host, 1, 1, "EMPTY FILES IN " + ShortPath(dataPath + "\\OUT.BOX", 63) + ":",
               kit::Yellow, kit::Black);
  const auto lines = outside::WrapLines({NameList(names)}, 78);
  // Twenty lines take rows 3 to 22 and keep clear of the question on row 25. The number in the
  // question counts the whole list, also names beyond the twentieth line.
  for (size_t i = 0; i < lines.size() && i < 20; ++i)
    kit::PrintAt(host, 3 + static_cast<int>(i), 1, lines[i], kit::BrightWhite, kit::Black);
  kit::PrintAt(host, 25, 16,
               "  REMOVE THESE " + std::to_string(names.size()) + " EMPTY FILES (Y/N) ?   ",
               kit::BrightWhite, kit::Black);
  std::string key;
  // An empty string is no answer, so reading goes on until a key arrives; after that, anything but
  // Y or y leaves with the files untouched.
  while ((key = host.ReadKey()).empty()) {
  }
  if (key != "Y" && key != "y") return;
  int removed = 0;
  std::vector<std::string> report;
  for (const auto& name : names) {
    // Each file has its own try, so one that cannot be removed is reported and the rest are still
    // dealt with.
    try {
      host.fs.Kill(dataPath + "\\OUT.BOX\\" + name);
      ++removed;
    } catch (const host::DosError& error) {
      report.push_back(name + " could not be removed: " + error.what());
    }
  }
  // The count is known only after the loop but is to be read first, so it goes in front of the
  // failures: "1 empty out-box file was removed.", "0 empty out-box files were removed."
  report.insert(report.begin(), std::to_string(removed) + " empty out-box file" +
                                    (removed == 1 ? " was" : "s were") + " removed.");
  outside::ShowNotice(host, kTitle, report);
}

}  // namespace utility
