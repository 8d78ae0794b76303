// A fresh machine: the suite installed with scripts/install (stripped), started from PATH by
// a user with no configuration. ENTER on the start-up check opens CONFIG; the saved configuration
// makes the boxes, the new password signs on, and the main menu follows.
#include <elf.h>
#include <gmock/gmock.h>

#include <cstring>

#include "e2e/outside_support.h"

namespace e2e_outside {
namespace {

using namespace e2e;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;

// The names of an ELF file's sections (empty when it is no 64-bit ELF file).
std::vector<std::string> SectionNames(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header || bytes.compare(0, SELFMAG, ELFMAG) != 0 ||
      bytes[EI_CLASS] != ELFCLASS64)
    return {};
  std::memcpy(&header, bytes.data(), sizeof header);
  auto section = [&](size_t index) {
    Elf64_Shdr entry{};
    const size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof entry <= bytes.size()) std::memcpy(&entry, bytes.data() + at, sizeof entry);
    return entry;
  };
  const Elf64_Shdr names = section(header.e_shstrndx);
  std::vector<std::string> found;
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const size_t at = names.sh_offset + section(i).sh_name;
    if (at < bytes.size()) found.push_back(bytes.c_str() + at);
  }
  return found;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

TEST(OutsideFirstRun, InstalledThenConfiguredThenSignedOn) {
  Scratch scratch;
  const fs::path prefix = scratch.Path() / "prefix";
  const std::string bin = Binary("wirepost").substr(0, Binary("wirepost").rfind('/'));
  ASSERT_EQ(RunCommand({(SourceDir() / "scripts/install").string(), bin, prefix.string()}), 0);
  // Only the starter is on PATH; the programs have a directory of their own.
  std::vector<std::string> onPath;
  for (const auto& e : fs::directory_iterator(prefix / "bin"))
    onPath.push_back(e.path().filename().string());
  EXPECT_EQ(onPath, std::vector<std::string>{"wirepost"});
  for (const char* program : {"wirepost", "boxer", "quill", "editor", "compose", "compose1",
                              "config", "utility", "other", "HELP.FIL"})
    EXPECT_TRUE(fs::exists(prefix / "lib/wirepost" / program)) << program;
  // The programs are stripped: no symbol table, no debugging data.
  for (const char* program : {"wirepost", "boxer", "quill", "wpost", "config"}) {
    const std::vector<std::string> sections = SectionNames(prefix / "lib/wirepost" / program);
    EXPECT_THAT(sections, Contains(".text")) << program;
    EXPECT_THAT(sections, Not(Contains(".symtab"))) << program;
    EXPECT_THAT(sections, Not(Contains(StartsWith(".debug")))) << program;
  }

  const fs::path data = scratch.Path() / "data";
  Options options;
  options.argv = {(prefix / "bin/wirepost").string()};
  options.unsetEnv = SuiteVariables();
  options.env["XDG_DATA_HOME"] = data.string();
  options.env["WIREPOST_ANIMATION_MS"] = "0";
  options.env["WIREPOST_BEEP"] = "off";
  options.cwd = scratch.Path().string();
  Terminal term(options);

  ASSERT_TRUE(term.WaitForTextAtCell(1, 1, "Parameters have not been Configured."));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("WIREPOST CONFIGURATION")) << term.Dump();
  // Drive C, directory MAIL and printer 1 are offered; a name and the password twice.
  term.Send("\r\r\rALICE\rnew pass\rnew pass");
  term.Send(keys::F(2));

  ASSERT_TRUE(term.WaitForTextAtCell(11, 20, "Enter your Password:")) << term.Dump();
  term.Send("NEW PASS\r");
  ASSERT_TRUE(term.WaitForText("V E R S I O N"));
  term.Send(keys::kSpace);
  ASSERT_TRUE(term.WaitForText("Compose a Message"));
  // The help of the installed suite is found beside the new parameter file.
  term.Send(keys::F(1));
  ASSERT_TRUE(term.WaitForText("H E L P"));
  ASSERT_TRUE(term.WaitForText("The main menu is where every part of Wirepost starts."));
  term.Send(keys::kSpace);
  ASSERT_TRUE(term.WaitForText("Compose a Message"));

  const fs::path home = data / "wirepost";
  const auto params = Lines(ReadFile(home / "WPOST.PAR"));
  ASSERT_EQ(params.size(), 46u);
  EXPECT_EQ(params[0], "C");
  EXPECT_EQ(params[1], "MAIL");
  EXPECT_EQ(params[11], "ALICE");
  EXPECT_EQ(fs::status(home / "WPOST.PAR").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  for (const char* box : {"IN.BOX", "OUT.BOX", "SENT.BOX"})
    EXPECT_TRUE(fs::is_directory(home / "drive-c/MAIL" / box)) << box;

  ASSERT_NO_FATAL_FAILURE(ExitToDos(term));
}

}  // namespace
}  // namespace e2e_outside
