// Which editor runs, and how: the editor text is the user's own shell text; the file is always
// a separate argument.
#include "outside/common/editor_choice.h"

#include <gtest/gtest.h>

#include "outside/outside_support.h"

namespace outside_tests {
namespace {

TEST(EditorChoice, VisualThenEditorThenNanoThenVi) {
  struct Case {
    std::optional<std::string> visual, editor;
    bool nano, vi;
    std::optional<std::string> chosen;
  } cases[] = {
      {"emacs -nw", "vim", true, true, "emacs -nw"},
      {std::nullopt, "code --wait", true, true, "code --wait"},
      {"  ", "vim", true, true, "vim"},
      {"", "", true, true, "nano"},
      {std::nullopt, std::nullopt, false, true, "vi"},
      {std::nullopt, std::nullopt, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visual.value_or("(unset)") + " / " + c.editor.value_or("(unset)"));
    EXPECT_EQ(outside::ChooseEditor({c.visual, c.editor, c.nano, c.vi}), c.chosen);
  }
}

TEST(EditorChoice, AFileNameNeverBecomesShellSyntax) {
  testing_support::TestHost t;
  const std::string record = t.Path("seen").string();
  const std::string editor = WriteScript(t, "bin/seen", "printf '%s' \"$1\" > " + record);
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
