// A private directory for one test, benchmark or fuzzing process, removed with all it holds.
// Standard library only, so that the tests, the benchmarks and the fuzz targets share it.
#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

class ScratchDir {
 public:
  // Makes <parent>/<name>-XXXXXX, private to its owner; throws std::runtime_error when it
  // cannot.
  explicit ScratchDir(std::string_view name, const std::filesystem::path& parent = "/tmp");
  // Gives back the modes a test took away (never through a link), then removes it all.
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
