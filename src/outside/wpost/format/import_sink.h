// Where an imported mail goes: the lines of its box file, in order, and the parts of it that
// are kept as files beside the boxes.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wpost {

class PartFile {
 public:
  virtual ~PartFile() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class ImportSink {
 public:
  virtual ~ImportSink() = default;
  // One line of the box file (PC character set, no line end).
  virtual void Line(std::string_view line) = 0;
  // Keeps a part as a file: `name` is the name the mail gives it (UTF-8, perhaps empty or
  // hostile), `fallback` a safe one for when nothing of it can be used, and `write` writes its
  // contents. Returns the file's DOS path. Throws DosError when it cannot be kept.
  virtual std::string SavePart(std::string_view name, std::string_view fallback,
                               const std::function<void(PartFile&)>& write) = 0;
};

// The box file's lines and the parts in memory: for tests and the fuzzer.
class MemorySink : public ImportSink {
 public:
  explicit MemorySink(std::string folder = "C:\\MAIL\\PARTS\\IN000000.001")
      : folder_(std::move(folder)) {}
  void Line(std::string_view line) override { lines.emplace_back(line); }
  std::string SavePart(std::string_view name, std::string_view fallback,
                       const std::function<void(PartFile&)>& write) override;

  std::vector<std::string> lines;
  std::map<std::string, std::string> files;  // by the safe name given to each

 private:
  std::string folder_;
};

}  // namespace wpost
