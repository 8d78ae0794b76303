// Which editor runs, and how: the editor text is the user's own shell text; the file is always
// a separate argument.
#include "outside/common/editor_choice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

// Checks which editors are tried, in what order, and how one is started. EditorCandidates puts
// visual and then editor before the fallbacks, leaving out blank texts and repeats; EditorCommand
// joins one such text with a file, and the second test really runs the result.
TEST(EditorChoice, VisualThenEditorThenTheDebianFallbacksThatAreInstalled) {
  using List = std::vector<std::string>;
  const List all = {"sensible-editor", "editor", "nano", "vi"};
  struct Case {
    std::optional<std::string> visual, editor;
    List installed;
    List tried;
  } cases[] = {
      {"emacs -nw", "vim", all, {"emacs -nw", "vim", "sensible-editor", "editor", "nano", "vi"}},
      {std::nullopt, "code --wait", {"vi"}, {"code --wait", "vi"}},
      {"  ", "vim", {}, {"vim"}},
      {"", "", {"nano", "vi"}, {"nano", "vi"}},
      {std::nullopt, std::nullopt, {"editor"}, {"editor"}},
      {"nano", "nano", {"nano"}, {"nano"}},  // each text once
      {std::nullopt, std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visual.value_or("(unset)") + " / " + c.editor.value_or("(unset)"));
    // Only the fallbacks depend on this lookup: "code --wait" is tried in the second row although
    // just vi is installed.
    outside::EditorEnvironment environment{
        c.visual, c.editor, [&](std::string_view name) {
          return std::find(c.installed.begin(), c.installed.end(), name) != c.installed.end();
        }};
    EXPECT_EQ(outside::EditorCandidates(environment), c.tried);
  }
  EXPECT_EQ(outside::EditorCandidates({std::nullopt, std::nullopt, {}}), List{})
      << "without a way to look, no fallback is taken for installed";
}

TEST(EditorChoice, AFileNameNeverBecomesShellSyntax) {
  testing_support::TestHost t;
  const std::string record = t.Path("seen").string();
  const std::string editor = WriteScript(t, "bin/seen", "printf '%s' \"$1\" > " + record);
  // Pasted into the shell text, these names would run touch or fall apart into several words. The
  // script writes down its first argument, so the comparison below shows a name that was changed
  // on the way.
  for (const std::string name : {"a;touch pwned", "$(touch pwned)", "x\" ; touch pwned ; \"",
                                 "two words", "`touch pwned`"}) {
    SCOPED_TRACE(name);
    const std::string file = t.Path(name).string();
    EXPECT_EQ(RunForReal(outside::EditorCommand(editor, file)), 0);
    EXPECT_EQ(t.ReadBytes("seen"), file);
    EXPECT_FALSE(t.Exists("pwned"));
  }
}

}  // namespace
}  // namespace outside_tests
