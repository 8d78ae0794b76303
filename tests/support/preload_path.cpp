#include "support/preload_path.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "support/scratch_dir.h"

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// The directory of the links, made on first use. Only the process that made it removes it:
// a forked child that exits without exec must not take it from its parent.
class LinkDir {
 public:
  ~LinkDir() {
    if (getpid() != owner_) (void)dir_.release();
  }
  // A folder of its own for each library, which keeps its file name.
  fs::path Link(const fs::path& library) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!dir_) dir_ = std::make_unique<ScratchDir>("wirepost-preload");
    auto [at, added] = links_.try_emplace(library.string());
    if (added) {
      const fs::path folder = *dir_ / std::to_string(links_.size());
      fs::create_directory(folder);
      at->second = folder / library.filename();
      fs::create_symlink(fs::absolute(library), at->second);
    }
    return at->second;
  }

 private:
  pid_t owner_ = getpid();
  std::mutex mutex_;
  std::unique_ptr<ScratchDir> dir_;
  std::map<std::string, fs::path> links_;  // by the library's own path
};

}  // namespace

std::string PreloadPath(const std::string& library) {
  if (library.find_first_of(" \t:") == std::string::npos) return library;
  static LinkDir links;
  return links.Link(library).string();
}

}  // namespace testing_support
